#include "engine/math/vec.h"

namespace engine {

namespace {
// Shorter than this has no meaningful direction; dividing by it would only amplify noise.
constexpr float kMinLength = 1e-5f;
}  // namespace

Vec2 normalized(Vec2 a) {
    const float len = length(a);
    return len > kMinLength ? a / len : Vec2::zero();
}

Vec3 normalized(Vec3 a) {
    const float len = length(a);
    return len > kMinLength ? a / len : Vec3::zero();
}

Vec4 normalized(Vec4 a) {
    const float len = length(a);
    return len > kMinLength ? a / len : Vec4::zero();
}

Vec2 moveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
    const Vec2 d = target - current;
    const float len = length(d);
    if (len <= maxDistanceDelta || len == 0.0f) return target;
    return current + d * (maxDistanceDelta / len);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    const Vec3 d = target - current;
    const float len = length(d);
    if (len <= maxDistanceDelta || len == 0.0f) return target;
    return current + d * (maxDistanceDelta / len);
}

float angle(Vec2 a, Vec2 b) {
    if (sqrLength(a) == 0.0f || sqrLength(b) == 0.0f) return 0.0f;
    // atan2 of (|sin|, cos) stays accurate for nearly parallel vectors, where acos(dot) does not.
    const float crossZ = a.x * b.y - a.y * b.x;
    return std::atan2(std::fabs(crossZ), dot(a, b)) * kRad2Deg;
}

float angle(Vec3 a, Vec3 b) {
    if (sqrLength(a) == 0.0f || sqrLength(b) == 0.0f) return 0.0f;
    return std::atan2(length(cross(a, b)), dot(a, b)) * kRad2Deg;
}

Vec3 project(Vec3 v, Vec3 onNormal) {
    const float nn = sqrLength(onNormal);
    if (nn < kEpsilon * kEpsilon) return Vec3::zero();
    return onNormal * (dot(v, onNormal) / nn);
}

Vec3 anyPerpendicular(Vec3 v) {
    // Cross with the axis V is least aligned with, so the result is never tiny.
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    const Vec3 axis = (ax <= ay && ax <= az) ? Vec3::right() : (ay <= az ? Vec3::up() : Vec3::forward());
    return normalized(cross(v, axis));
}

Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
    const float curLen = length(current);
    const float tgtLen = length(target);
    // Without two directions there is nothing to turn; fall back to a straight move.
    if (curLen <= kMinLength || tgtLen <= kMinLength) return moveTowards(current, target, maxMagnitudeDelta);

    const Vec3 from = current / curLen;
    const Vec3 to = target / tgtLen;
    const float cosAngle = clamp(dot(from, to), -1.0f, 1.0f);
    const float between = std::atan2(length(cross(from, to)), cosAngle);  // exact 0 for equal directions
    const float newLen = std::fmax(0.0f, moveTowards(curLen, tgtLen, maxMagnitudeDelta));
    if (between <= maxRadiansDelta) return to * newLen;

    // Unit vector in the plane of FROM and TO, perpendicular to FROM, pointing towards TO.
    Vec3 side = normalized(to - from * cosAngle);
    if (side == Vec3::zero()) {
        if (cosAngle > 0.0f) return to * newLen;  // same direction: nothing left to turn
        side = anyPerpendicular(from);            // opposite: every way round is equally short
    }
    const Vec3 dir = from * std::cos(maxRadiansDelta) + side * std::sin(maxRadiansDelta);
    return normalized(dir) * newLen;
}

}  // namespace engine
