/*
 * Starts at the rocket's position, then turns and moves toward it on each physics step, staying
 * put while there is no live rocket.
 */
#include "game/player/FollowRocket.h"

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "game/checked.h"

namespace game {

void FollowRocket::describe(engine::TypeBuilder<FollowRocket>& type) {
    type.field("Rocket", &FollowRocket::Rocket);
}

void FollowRocket::onStart() {
    if (engine::SceneObject* target = checked::live(Rocket, *this))
        transform().setPosition(target->transform().position());
}

void FollowRocket::onPhysicsStep() {
    engine::SceneObject* target = checked::live(Rocket, *this);
    if (!target) return;
    const engine::Vec3 goal = target->transform().position();
    transform().lookAt(goal);
    // Delta time itself is the fraction: a step of 0.02 seconds covers 2% of the gap.
    engine::Vec3 p = engine::lerp(transform().position(), goal, engine::clamp01(time().deltaTime()));
    p.x += 0.6f;
    transform().setPosition(p);
}

}  // namespace game
