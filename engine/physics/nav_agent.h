// A navigation agent: steers its object straight towards its destination on the XZ plane at `speed`,
// keeping its height, and turns it to face the way it moves. It moves only while enabled and active.
#pragma once
#include "engine/scene/behaviour.h"

namespace engine {

class NavAgent : public Behaviour {
public:
    // Scene data
    float speed = 3.5f;            // units per second
    float angularSpeed = 120.f;    // degrees per second
    float stoppingDistance = 0.f;  // it stops this close to the destination
    bool isStopped = false;        // holds it where it is, keeping the destination
    Vec3 destination{};            // setting it (in data or code) starts the agent towards it

    /// Heads for TARGET; false (logged) when TARGET is not a finite point.
    bool setDestination(Vec3 target);
    /// Forgets the destination; the agent stands.
    void resetPath();
    /// True while it has a destination (reached or not).
    bool hasPath() const { return hasPath_; }
    /// Distance left to the destination on the XZ plane (0 without one).
    float remainingDistance() const;
    /// The motion of its last step, units per second.
    Vec3 velocity() const { return velocity_; }

    static void describe(TypeBuilder<NavAgent>& type);

private:
    void onFrame() override;

    Vec3 knownDestination_{};  // the destination as last seen, to notice writes to the field
    bool hasPath_ = false;
    Vec3 velocity_{};
};

}  // namespace engine
