// AnimationEvent — on the chase camera: when the camera's animation reaches its event, the held rocket is
// released (or, for a multi-rocket shot, its small rockets one after another first).
#pragma once
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/scene/behaviour.h"

namespace game {

class rocket;

class AnimationEvent : public engine::Behaviour {
public:
    /// The animation's event: releases the rocket.
    void Animation_Event();

    static void describe(engine::TypeBuilder<AnimationEvent>& type);

private:
    void onCreate() override;
    engine::Routine smallRocketRoutine();

    engine::Ref<rocket> rocket_;              // registered as "rocket"
    engine::Ref<engine::Behaviour> animator;  // the Animator (Ref<Animator> does not compile, see playercontroller.h)
    int32_t value = 0;                        // the last small rocket released
};

}  // namespace game
