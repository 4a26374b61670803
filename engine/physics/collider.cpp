/*
 * Enters a collider into the physics world when it is enabled and takes it out when it is disabled
 * or destroyed. A non-null world_ marks membership, so removal is skipped for a collider that
 * never joined. Shapes come from describeShape(), which derived types override.
 */
#include "engine/physics/collider.h"

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"

namespace engine {

void Collider::describe(TypeBuilder<Collider>& type) {
    type.field("isTrigger", &Collider::isTrigger).field("centre", &Collider::centre);
}

Collider::~Collider() {
    if (world_) world_->impl().removeCollider(*this);
}

void Collider::onEnable() {
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    if (!world) {
        if (!reportedNoWorld_)
            log::error("{}: {} has no physics world to join", object().name(), type() ? type()->name : "collider");
        reportedNoWorld_ = true;
        return;
    }
    world->impl().addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->impl().removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (role() != Role::Part) return nullptr;
    // Inside the world its own assignment is final, null included; the hierarchy is searched only
    // while the collider is outside.
    if (world_) {
        if (Rigidbody* rb = world_->impl().ownerOf(*this)) return rb;
        return nullptr;
    }
    return object().getComponentInParent<Rigidbody>();
}

int32_t Collider::layer() const {
    return object().layer();
}

ShapeDesc Collider::shape() const {
    return describeShape(transform().lossyScale());
}

ShapeDesc Collider::describeShape(Vec3) const {
    return {};
}

}  // namespace engine
