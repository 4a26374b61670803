/*
 * Walks an object straight towards a destination on the horizontal plane, without searching for a
 * route. Each frame it picks up a changed destination, then moves, sets the velocity and turns.
 * hasPath_ says whether there is a goal, and knownDestination_ is the last one accepted, which is
 * how direct writes to the field are noticed.
 */
#include "engine/physics/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/quat.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void NavAgent::describe(TypeBuilder<NavAgent>& type) {
    type.field("speed", &NavAgent::speed)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("isStopped", &NavAgent::isStopped)
        .field("destination", &NavAgent::destination)
        .method("resetPath", &NavAgent::resetPath);
}

bool NavAgent::setDestination(Vec3 target) {
    if (!finite(target)) {
        log::error("{}: NavAgent destination ({}, {}, {}) is not a point; ignored", object().name(), target.x, target.y,
                   target.z);
        return false;
    }
    destination = knownDestination_ = target;
    hasPath_ = true;
    return true;
}

void NavAgent::resetPath() {
    hasPath_ = false;
    // Marks the present destination as seen, or onFrame() would take it for a new one and set off
    // again.
    knownDestination_ = destination;
    velocity_ = {};
}

float NavAgent::remainingDistance() const {
    if (!hasPath_) return 0.f;
    const Vec3 p = transform().position();
    return length(Vec3{destination.x - p.x, 0.f, destination.z - p.z});
}

void NavAgent::onFrame() {
    if (!(destination == knownDestination_) && finite(destination)) {
        knownDestination_ = destination;
        hasPath_ = true;
    }
    // Cleared first so that every early return below reports standing still.
    velocity_ = {};
    const float dt = time().deltaTime();
    if (!hasPath_ || isStopped || dt <= 0.f) return;
    Transform& t = transform();
    const Vec3 p = t.position();
    const Vec3 to{destination.x - p.x, 0.f, destination.z - p.z};
    const float dist = length(to);
    const float stop = std::max(stoppingDistance, 0.f);
    // The tiny limit also protects the division by dist when stoppingDistance is 0.
    if (dist <= stop || dist < 1e-4f) return;
    const Vec3 dir = to / dist;
    // Never steps inside the stopping distance: speed 3 over 0.02 s allows 0.06, but at distance
    // 0.54 with stop 0.5 it travels 0.04, a velocity of 2.
    const float travel = std::min(std::max(speed, 0.f) * dt, dist - stop);
    t.setPosition(p + dir * travel);
    velocity_ = dir * (travel / dt);
    if (angularSpeed > 0.f) t.setRotation(rotateTowards(t.rotation(), Quat::lookRotation(dir), angularSpeed * dt));
}

}  // namespace engine
