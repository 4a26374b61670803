/*
 * Hands a character's motion to the physics world, which does the sliding, and adds a simple walk
 * with gravity. simpleMove() builds one frame's displacement and goes through move() as well. Its
 * fall speed carries over between calls and depends on the grounded state before the new move.
 */
#include "engine/physics/character_mover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/scene/engine.h"

namespace engine {

void CharacterMover::describe(TypeBuilder<CharacterMover>& type) {
    type.base<Collider>("Collider")
        .field("radius", &CharacterMover::radius)
        .field("height", &CharacterMover::height)
        .field("slopeLimit", &CharacterMover::slopeLimit)
        .field("stepOffset", &CharacterMover::stepOffset)
        .field("skinWidth", &CharacterMover::skinWidth);
}

ShapeDesc CharacterMover::describeShape(Vec3 s) const {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.axis = 1;
    d.radius = radius * std::max(std::fabs(s.x), std::fabs(s.z));
    d.height = height * std::fabs(s.y);
    return d;
}

CollisionFlags CharacterMover::move(Vec3 motion) {
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    if (!world || !inWorld()) {
        // Logged once per component, since callers may move every frame.
        if (!reportedNotInWorld_)
            log::error("{}: CharacterMover is in no physics world; move skipped", object().name());
        reportedNotInWorld_ = true;
        return CollisionFlags::None;
    }
    return world->impl().moveCharacter(*this, motion);
}

bool CharacterMover::simpleMove(Vec3 speed) {
    const float dt = time().deltaTime();
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    const float g = world ? world->gravity().y : -9.81f;
    // On the ground the fall restarts at one frame's gravity, which still presses the capsule
    // down: -9.81 over 0.02 s gives -0.196. In the air it accumulates.
    fallSpeed_ = grounded_ ? g * dt : fallSpeed_ + g * dt;
    move({speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    return grounded_;
}

}  // namespace engine
