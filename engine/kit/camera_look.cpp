/*
 * onStart takes the starting angles from the scene; from then on yaw_ and pitch_ are the truth and
 * apply overwrites the rotation every frame, so turning the transform directly does not last.
 * onFrame adds the look input to them and lets recoil_ decay. Recoil is joined to the pitch only
 * in viewPitch, so a kick fades without shifting the pitch underneath.
 */
#include "engine/kit/camera_look.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {
// Euler angles come back in [0, 360); a pitch reads better as a signed angle.
float signedAngle(float degrees) {
    // 350 becomes -10, while 180 stays 180.
    return degrees > 180.f ? degrees - 360.f : degrees;
}
}  // namespace

float CameraLook::viewPitch() const {
    // The sum is limited, not the recoil: pitch 55 with recoil 10 shows 60 under a limit of 60,
    // and the view starts down only once the recoil is below 5.
    return clamp(pitch_ + recoil_, minPitch, maxPitch);
}

void CameraLook::setPitch(float pitch) {
    pitch_ = clamp(pitch, minPitch, maxPitch);
}

void CameraLook::dorecoil(float degrees) {
    recoil_ += degrees;
}

void CameraLook::onStart() {
    // The placement in the scene is the starting view.
    if (body) {
        yaw_ = body->transform().eulerAngles().y;
        pitch_ = -signedAngle(transform().localEulerAngles().x);
    } else {
        const Vec3 e = transform().eulerAngles();
        yaw_ = e.y;
        pitch_ = -signedAngle(e.x);
    }
    // Brings a scene pitch outside the limits into range before the first apply.
    setPitch(pitch_);
}

float CameraLook::lookAxis(const std::string& name) const {
    if (name.empty()) return 0.f;
    const Input* input = engine().service<Input>();
    return input ? input->axis(name) : 0.f;
}

void CameraLook::onFrame() {
    const float dt = time().deltaTime();
    // A paused game does not look around; the pending deltas wait for play to resume.
    if (dt > 0.f) {
        if (!engine().service<Input>() && !reportedNoInput_) {
            log::error("{}: CameraLook: no Input service; only handed-in look deltas turn the view", object().path());
            reportedNoInput_ = true;
        }
        // Not multiplied by dt, as look deltas are already amounts for one frame.
        const Vec2 look = pendingLook_ + Vec2{lookAxis(horizontalAxis), lookAxis(verticalAxis)};
        pendingLook_ = {};
        // Wraps the heading: 359 plus 2 gives 1.
        yaw_ = repeat(yaw_ + look.x * sensitivityX, 360.f);
        setPitch(pitch_ + look.y * sensitivityY * (invertY ? -1.f : 1.f));
        if (recoverSpeed > 0.f) {
            // The exponential makes the decay independent of frame rate: at speed 8, one step of
            // 0.1 s leaves 45% of the kick, and so do two steps of 0.05 s.
            recoil_ *= std::exp(-recoverSpeed * dt);
            // Decay alone would only creep towards zero, so a tiny rest is dropped.
            if (std::fabs(recoil_) < 1e-3f) recoil_ = 0.f;
        }
    }
    // Runs while paused too, so setYaw and setPitch still show.
    apply();
}

void CameraLook::apply() {
    // Positive x in Euler angles looks down, so the look-up pitch goes in negated.
    if (body) {
        body->transform().setRotation(Quat::euler(0.f, yaw_, 0.f));
        transform().setLocalRotation(Quat::euler(-viewPitch(), 0.f, 0.f));
    } else {
        transform().setRotation(Quat::euler(-viewPitch(), yaw_, 0.f));
    }
}

void CameraLook::describe(TypeBuilder<CameraLook>& type) {
    type.field("sensitivityX", &CameraLook::sensitivityX)
        .field("sensitivityY", &CameraLook::sensitivityY)
        .field("minPitch", &CameraLook::minPitch)
        .field("maxPitch", &CameraLook::maxPitch)
        .field("invertY", &CameraLook::invertY)
        .field("recoverSpeed", &CameraLook::recoverSpeed)
        .field("horizontalAxis", &CameraLook::horizontalAxis)
        .field("verticalAxis", &CameraLook::verticalAxis)
        .field("body", &CameraLook::body)
        .method("dorecoil", &CameraLook::dorecoil)
        .method("setYaw", &CameraLook::setYaw)
        .method("setPitch", &CameraLook::setPitch);
}

}  // namespace engine
