// A rigid body: its object (with the colliders on it and below it, down to the next Rigidbody) moves by
// physics. Dynamic bodies fall and are pushed; kinematic ones follow their transform and push others.
// The centre of mass is the object's origin. Fields may be changed at any time; the next step applies them
// (they are watched fields, read by the world only after a write).
#pragma once
#include "engine/scene/behaviour.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct Body;
struct WorldImpl;
}  // namespace detail

/// How addForce and its kin read their vector.
enum class ForceMode : int32_t {
    Force,           // newtons, spread over the next step (mass matters)
    Impulse,         // newton-seconds, at once (mass matters)
    VelocityChange,  // metres per second, at once (mass ignored)
    Acceleration,    // metres per second squared, over the next step (mass ignored)
};

class Rigidbody : public Behaviour {
public:
    // Scene data
    Watched<float> mass = 1.f;           // kilograms; must be above 0
    Watched<float> drag = 0.f;           // linear slowing per second: each step v /= 1 + drag × step
    Watched<float> angularDrag = 0.05f;  // the same for turning
    Watched<bool> useGravity = true;
    Watched<bool> isKinematic = false;  // moved only by its transform; forces, gravity and velocity writes are ignored
    Watched<bool> freezeRotation = false;

    ~Rigidbody() override;

    /// Linear velocity in world units per second.
    Vec3 velocity() const;
    /// Sets the linear velocity (ignored when kinematic); wakes the body.
    void setVelocity(Vec3 v);
    /// Angular velocity in radians per second about the world axes.
    Vec3 angularVelocity() const;
    /// Sets the angular velocity (ignored when kinematic); wakes the body.
    void setAngularVelocity(Vec3 w);

    /// Pushes the body along world vector FORCE; Force and Acceleration act over the next physics step.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// The same with FORCE in the object's own axes.
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Turns the body about world vector TORQUE.
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// The same with TORQUE in the object's own axes.
    void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Pushes at world point POSITION, which also turns the body.
    void addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    /// A blast of FORCE at CENTRE reaching RADIUS (0: everywhere, no falloff): nothing beyond it, otherwise
    /// FORCE × (1 − distance ÷ RADIUS) along the line from CENTRE lowered by UPWARDSMODIFIER to the body.
    void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    /// True while the simulation has put the body to rest.
    bool isSleeping() const;
    /// Wakes the body.
    void wakeUp();
    /// Puts the body to rest until something touches or pushes it.
    void sleep();

    static void describe(TypeBuilder<Rigidbody>& type);

private:
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;

    void onEnable() override;
    void onDisable() override;
    /// The world body when it exists, is dynamic and may be pushed.
    detail::Body* dynamicBody() const;

    PhysicsWorld* world_ = nullptr;
    detail::Body* body_ = nullptr;
    Vec3 force_{};  // gathered until the next step, world axes
    Vec3 torque_{};
    Vec3 velocity_{};  // held while there is no world body yet
    Vec3 angularVelocity_{};
    bool reportedNoWorld_ = false;
    bool reportedMass_ = false;
    size_t worldIndex_ = 0;
};

}  // namespace engine
