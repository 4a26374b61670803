#include "app/autopilot/aiming.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace app::autopilot {

namespace {
constexpr float kTimeStep = 0.05f;
}  // namespace

Heading headingOf(engine::Vec3 d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return {std::atan2(d.x, d.z) * engine::kRad2Deg, std::atan2(d.y, flat) * engine::kRad2Deg};
}

engine::Vec3 leadPoint(engine::Vec3 origin, engine::Vec3 point, engine::Vec3 velocity, float speed, float delay) {
    engine::Vec3 aim = point;
    if (!(speed > 0.f)) return aim;
    // Each step moves the aim to where the target is when a rocket aimed at the last guess would arrive; a
    // target slower than the rocket settles within a few steps.
    for (int i = 0; i < 4; ++i) aim = point + velocity * (delay + engine::distance(origin, aim) / speed);
    return aim;
}

float distanceFromLine(const LineOfFire& line, engine::Vec3 point) {
    const float along = std::clamp(engine::dot(point - line.origin, line.direction), 0.f, line.length);
    return engine::distance(point, line.origin + line.direction * along);
}

bool blocksLine(const LineOfFire& line, const Obstacle& o, float margin) {
    const float reach = o.radius + margin;
    if (o.frozen || engine::sqrLength(o.velocity) < 1e-6f) return distanceFromLine(line, o.centre) < reach;
    const float end = line.duration() + kTimeStep;
    const int steps = std::clamp(static_cast<int>(std::ceil(end / kTimeStep)), 1, 400);
    for (int i = 0; i <= steps; ++i) {
        const float t = end * static_cast<float>(i) / static_cast<float>(steps);
        if (distanceFromLine(line, o.centre + o.velocity * t) < reach) return true;
    }
    return false;
}

}  // namespace app::autopilot
