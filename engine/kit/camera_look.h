// First-person look: yaw and pitch from the look axes (and from look deltas handed in), limited in pitch,
// plus recoil: the message "dorecoil" kicks the view up and it settles back smoothly.
// With a body the yaw turns the body and the pitch tilts this object under it; without one this object
// takes both as its world rotation, whatever its parent does.
#pragma once
#include <string>

#include "engine/scene/behaviour.h"

namespace engine {

class CameraLook : public Behaviour {
public:
    // Scene data
    float sensitivityX = 2.f;  // degrees of yaw per unit of the horizontal look axis
    float sensitivityY = 2.f;  // degrees of pitch per unit of the vertical look axis
    float minPitch = -60.f;    // degrees; up is positive
    float maxPitch = 60.f;
    bool invertY = false;
    float recoverSpeed = 8.f;  // recoil left after t seconds: e^(−recoverSpeed·t) of the kick
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    Ref<SceneObject> body;  // takes the yaw when set

    /// Kicks the view up by DEGREES; it recovers at recoverSpeed. The message "dorecoil" calls this.
    void dorecoil(float degrees);
    /// Adds a look delta (x: yaw units, y: pitch units) read on the next frame, beside the Input axes.
    void setLookDelta(Vec2 delta) { pendingLook_ += delta; }

    /// Heading in degrees.
    float yaw() const { return yaw_; }
    /// Look-up angle in degrees, without the recoil.
    float pitch() const { return pitch_; }
    /// Degrees of recoil still applied.
    float recoil() const { return recoil_; }
    /// The pitch shown: pitch plus recoil, within the limits.
    float viewPitch() const;
    /// Turns to YAW degrees.
    void setYaw(float yaw) { yaw_ = yaw; }
    /// Tilts to PITCH degrees, within the limits.
    void setPitch(float pitch);

    /// The fields and methods scene files and calls by name see.

    static void describe(TypeBuilder<CameraLook>& type);

private:
    void onStart() override;
    void onFrame() override;
    void apply();
    float lookAxis(const std::string& name) const;

    float yaw_ = 0.f;
    float pitch_ = 0.f;
    float recoil_ = 0.f;
    Vec2 pendingLook_{};
    bool reportedNoInput_ = false;
};

}  // namespace engine
