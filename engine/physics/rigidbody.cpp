/*
 * Turns calls on a Rigidbody component into work on its Bullet body, or into stored values while
 * that body does not exist. Enabling joins the physics world, which builds the body later; until
 * then velocities wait in velocity_ and angularVelocity_ and are handed over at the build. Lasting
 * pushes gather in force_ and torque_ for the next step, while impulses and velocity changes act
 * at once. Forces and velocity writes are dropped while isKinematic is set.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {
// A mass the simulation can use: the field when it is a positive number, else 1 (the build logs it).
float usableMass(float m) {
    return std::isfinite(m) && m > 0.f ? m : 1.f;
}
}  // namespace

void Rigidbody::describe(TypeBuilder<Rigidbody>& type) {
    type.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .method("wakeUp", &Rigidbody::wakeUp)
        .method("sleep", &Rigidbody::sleep);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->impl().removeRigidbody(*this);
}

void Rigidbody::onEnable() {
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    if (!world) {
        // The flag limits the message to one for this component, however often it is enabled
        // again.
        if (!reportedNoWorld_) log::error("{}: Rigidbody has no physics world to join", object().name());
        reportedNoWorld_ = true;
        return;
    }
    world->impl().addRigidbody(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->impl().removeRigidbody(*this);
}

detail::Body* Rigidbody::dynamicBody() const {
    // The field can change before the world rebuilds the body, so both isKinematic and the built
    // kind have to agree.
    if (isKinematic || !body_ || !body_->object || body_->kind != detail::BodyKind::Dynamic) return nullptr;
    return body_;
}

Vec3 Rigidbody::velocity() const {
    if (body_ && body_->object) return detail::fromBt(body_->object->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    if (isKinematic) return;
    if (detail::Body* b = dynamicBody()) {
        b->object->setLinearVelocity(detail::toBt(v));
        b->object->activate(true);
    } else {
        // Also reached when isKinematic was just cleared but the body is still built as kinematic:
        // the next build starts from this value.
        velocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (body_ && body_->object) return detail::fromBt(body_->object->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (isKinematic) return;
    if (detail::Body* b = dynamicBody()) {
        b->object->setAngularVelocity(detail::toBt(w));
        b->object->activate(true);
    } else {
        angularVelocity_ = w;
    }
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    const float m = usableMass(mass);
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // The step applies force_ as a force, so mass goes in here and cancels there: 3 on a
            // mass of 2 stores 6.
            force_ += force * m;
            break;
        case ForceMode::Impulse:
            // An impulse of 10 on a mass of 2 adds 5 to the velocity.
            setVelocity(velocity() + force / m);
            break;
        case ForceMode::VelocityChange:
            setVelocity(velocity() + force);
            break;
    }
}

void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) {
    addForce(transform().rotation() * force, mode);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic) return;
    detail::Body* b = dynamicBody();
    // Without a built body the inertia is not known yet: a unit-cube guess keeps the early push sensible.
    auto turn = [&](Vec3 impulse) {
        if (b) {
            b->object->applyTorqueImpulse(detail::toBt(impulse));
            b->object->activate(true);
        } else {
            // Divides by the unit cube's inertia, mass / 6: an impulse of 1 on a mass of 2 adds 3
            // radians per second.
            setAngularVelocity(angularVelocity() + impulse * (6.f / usableMass(mass)));
        }
    };
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            if (b) {
                btVector3 inertia = b->object->getLocalInertia();
                // Bullet keeps the inertia per local axis, so the torque is turned into the body's
                // axes, scaled there and turned back.
                Vec3 local = inverse(transform().rotation()) * torque;
                torque_ +=
                    transform().rotation() * Vec3{local.x * inertia.x(), local.y * inertia.y(), local.z * inertia.z()};
            } else {
                torque_ += torque * (usableMass(mass) / 6.f);
            }
            break;
        case ForceMode::Impulse:
            turn(torque);
            break;
        case ForceMode::VelocityChange:
            setAngularVelocity(angularVelocity() + torque);
            break;
    }
}

void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) {
    addTorque(transform().rotation() * torque, mode);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    addForce(force, mode);
    // The lever arm starts at the object's origin: a force of 2 along y, applied 1 along x from
    // it, gives a torque of 2 about z.
    addTorque(cross(position - transform().position(), force), mode);
}

void Rigidbody::addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
    if (isKinematic) return;
    const Vec3 at = transform().position();
    const float d = distance(centre, at);
    if (radius > 0.f && d > radius) return;
    // At distance 3 of radius 4 a quarter of the force is left. The distance is taken to the true
    // centre; the lowered one only sets the direction.
    const float falloff = radius > 0.f ? 1.f - d / radius : 1.f;
    Vec3 dir = normalized(at - (centre - Vec3{0.f, upwardsModifier, 0.f}));
    if (sqrLength(dir) == 0.f) dir = Vec3::up();  // a body right at the lowered centre goes straight up
    addForce(dir * (force * falloff), mode);
    wakeUp();
}

bool Rigidbody::isSleeping() const {
    return body_ && body_->object && body_->object->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (body_ && body_->object) body_->object->activate(true);
}

void Rigidbody::sleep() {
    if (detail::Body* b = dynamicBody()) {
        b->object->setLinearVelocity(btVector3(0, 0, 0));
        b->object->setAngularVelocity(btVector3(0, 0, 0));
        b->object->setActivationState(ISLAND_SLEEPING);
    }
}

}  // namespace engine
