// CarDestroyer — the volume at the end of a road: every vehicle that gets through is removed, and a target that
// escapes (a hostile reported target, or a tank) fails the level.
#pragma once
#include "engine/physics/collider.h"
#include "engine/scene/behaviour.h"

namespace game {

class CarDestroyer : public engine::Behaviour {
    // Vehicles moved along a path meet a trigger volume; bodies moved by physics meet a solid one.
    void onContact(const engine::Contact& contact) override;
    void onTrigger(const engine::Collider& other) override;

    void reached(engine::SceneObject& other);
    void fail(const engine::SceneObject& escaped);
};

}  // namespace game
