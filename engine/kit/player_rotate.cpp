/*
 * Each frame picks one source for yaw_, the ladder or the look camera, and writes it as the whole
 * rotation, so any pitch or roll on the body is dropped. When the source is unusable the frame
 * ends early, with one log line until that source works again.
 */
#include "engine/kit/player_rotate.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace engine {

void PlayerRotate::onStart() {
    yaw_ = transform().eulerAngles().y;
    if (!cameraLook)
        if (CameraLook* look = object().getComponentInChildren<CameraLook>()) cameraLook = look;
}

void PlayerRotate::onFrame() {
    if (climbing) {
        const Vec3 flat{ladderForward.x, 0.f, ladderForward.z};
        // The length is squared, so this means shorter than 0.0001. For a zero vector atan2 would
        // give 0 and snap the body to that heading.
        if (sqrLength(flat) < 1e-8f) {
            if (!reportedFlatLadder_)
                log::error("{}: PlayerRotate: ladderForward has no horizontal direction; the body keeps its heading",
                           object().path());
            reportedFlatLadder_ = true;
            return;
        }
        reportedFlatLadder_ = false;
        // x comes first because yaw 0 faces +z: (1,0,0) gives 90 degrees.
        yaw_ = std::atan2(flat.x, flat.z) * kRad2Deg;
    } else {
        if (!cameraLook) {
            if (!reportedNoLook_)
                log::error("{}: PlayerRotate: cameraLook is not set; the body keeps its heading", object().path());
            reportedNoLook_ = true;
            return;
        }
        yaw_ = cameraLook->yaw();
    }
    transform().setRotation(Quat::euler(0.f, yaw_, 0.f));
}

void PlayerRotate::describe(TypeBuilder<PlayerRotate>& type) {
    type.field("cameraLook", &PlayerRotate::cameraLook)
        .field("climbing", &PlayerRotate::climbing)
        .field("ladderForward", &PlayerRotate::ladderForward);
}

}  // namespace engine
