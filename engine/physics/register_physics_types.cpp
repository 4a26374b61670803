/*
 * Fills a Registry with the physics enums, the raycast record and the component types, under the
 * string names given here. Enums and the record go in before the components, and Collider goes in
 * before the shapes built on it. Field lists live elsewhere: Rigidbody and SphereCollider, for
 * example, name theirs in a static describe function.
 */
#include "engine/physics/register_physics_types.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/nav_agent.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void registerPhysicsTypes(Registry& registry) {
    // The string is independent of the enumerator, so a new enumerator stays unknown to the
    // registry until it gets its own value line.
    registry.enumeration<ForceMode>("ForceMode")
        .value("Force", ForceMode::Force)
        .value("Impulse", ForceMode::Impulse)
        .value("VelocityChange", ForceMode::VelocityChange)
        .value("Acceleration", ForceMode::Acceleration);
    registry.enumeration<CapsuleAxis>("CapsuleAxis")
        .value("X", CapsuleAxis::X)
        .value("Y", CapsuleAxis::Y)
        .value("Z", CapsuleAxis::Z);
    registry.record<RaycastHit>("RaycastHit");
    // The base first: the shapes take its fields.
    registry.add<Collider>("Collider");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<PlaneCollider>("PlaneCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<CharacterMover>("CharacterMover");
    registry.add<Rigidbody>("Rigidbody");
    registry.add<NavAgent>("NavAgent");
}

}  // namespace engine
