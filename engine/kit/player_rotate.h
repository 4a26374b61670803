// Turns the player's body about the vertical axis: to the look camera's yaw, or, while climbing a ladder, to
// face the ladder (ladder volumes and the player controller set the climbing flag and the ladder's forward).
#pragma once
#include "engine/kit/camera_look.h"

namespace engine {

class PlayerRotate : public Behaviour {
public:
    // Scene data
    Ref<CameraLook> cameraLook;  // found below this object when not set
    bool climbing = false;
    Vec3 ladderForward{0.f, 0.f, 1.f};  // only its horizontal part is used

    /// The heading the body was last turned to, degrees.
    float yaw() const { return yaw_; }

    /// The fields and methods scene files and calls by name see.

    static void describe(TypeBuilder<PlayerRotate>& type);

private:
    void onStart() override;
    void onFrame() override;

    float yaw_ = 0.f;
    bool reportedNoLook_ = false;
    bool reportedFlatLadder_ = false;
};

}  // namespace engine
