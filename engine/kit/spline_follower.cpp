/*
 * Each frame onFrame() advances distance, settles what happens at an end, and then has place()
 * read the path's point and tangent there. Once ended_ is set, nothing moves until restart()
 * clears it.
 */
#include "engine/kit/spline_follower.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace engine {

void SplineFollower::restart() {
    ended_ = false;
    travelled_ = 0.f;
    // At speed -5 on a path 20 long this starts at 20.
    distance = speed < 0.f && path ? path->length() : 0.f;
    if (path) place(*path);
}

void SplineFollower::onStart() {
    if (path) place(*path);  // sits on the path from its first frame
}

void SplineFollower::place(SplinePath& p) {
    // The tangent points towards growing distance, so it is flipped to face the way a backwards
    // follower moves.
    const float along = speed < 0.f ? -1.f : 1.f;
    transform().setPosition(p.pointAtDistance(distance));
    if (orientToPath) transform().setRotation(Quat::lookRotation(p.tangentAtDistance(distance) * along));
}

void SplineFollower::onFrame() {
    if (paused_ || ended_) return;
    SplinePath* p = path.get();
    if (!p) {
        if (!reportedNoPath_) log::error("{}: SplineFollower: path is not set; it stays where it is", object().path());
        reportedNoPath_ = true;
        return;
    }
    reportedNoPath_ = false;
    const float step = speed * time().deltaTime();
    if (step == 0.f) return;
    const float total = p->length();
    const float before = distance;
    distance += step;
    bool reachedEnd = false;
    if (distance > total || distance < 0.f) {
        // On a path 20 long, 20.3 wraps to 0.3. A path of zero length cannot wrap, so it counts as
        // ended even with loop set.
        if (loop && total > 0.f) {
            distance = repeat(distance, total);
        } else {
            distance = distance < 0.f ? 0.f : total;
            reachedEnd = true;
        }
    } else if (!loop && ((step > 0.f && distance == total) || (step < 0.f && distance == 0.f))) {
        // Landing exactly on the end counts now; otherwise the end would be noticed one step
        // later.
        reachedEnd = true;
    }
    // A step cut short adds just the part covered: 0.2 from 19.8 to 20, whatever the full step
    // was.
    travelled_ += reachedEnd ? std::fabs(distance - before) : std::fabs(step);
    place(*p);
    if (reachedEnd) {
        // Set before the message goes out, so a receiver that calls restart() during it is not
        // undone.
        ended_ = true;
        if (!endMessage.empty()) object().sendMessage(endMessage);
    }
}

void SplineFollower::describe(TypeBuilder<SplineFollower>& type) {
    type.field("path", &SplineFollower::path)
        .field("speed", &SplineFollower::speed)
        .field("loop", &SplineFollower::loop)
        .field("orientToPath", &SplineFollower::orientToPath)
        .field("distance", &SplineFollower::distance)
        .field("endMessage", &SplineFollower::endMessage)
        .method("pause", &SplineFollower::pause)
        .method("resume", &SplineFollower::resume)
        .method("restart", &SplineFollower::restart);
}

}  // namespace engine
