// The player's capsule: moved only by move(), which slides it along static and kinematic geometry (triggers
// and dynamic bodies do not block it; it pushes dynamic bodies as a kinematic body). The capsule stays upright
// whatever the object's rotation; `centre` is in the object's axes, so (0, height / 2, 0) puts the feet at the
// object's origin. As a collider it is hit by rays and overlap tests and enters triggers.
#pragma once
#include <cstdint>

#include "engine/physics/collider.h"

namespace engine {

/// Which sides of the capsule touched something during the last move (bits).
enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
/// Either side's bits.
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
/// True when SET holds any bit of FLAG.
constexpr bool hasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

class CharacterMover : public Collider {
public:
    // Scene data
    Watched<float> radius = 0.5f;
    Watched<float> height = 2.f;  // end to end, both caps included
    float slopeLimit = 45.f;      // degrees: steeper slopes cannot be walked up (standing on them is still ground)
    float stepOffset = 0.3f;      // ledges up to this height are stepped onto while walking on the ground
    float skinWidth = 0.02f;      // the gap kept between the capsule and what it touches

    /// Moves by MOTION (world units, this frame), sliding along what it meets; the sides it touched.
    CollisionFlags move(Vec3 motion);
    /// Moves horizontally at SPEED (units per second, y ignored) for this frame with gravity of its own;
    /// true when grounded afterwards.
    bool simpleMove(Vec3 speed);
    /// The capsule's bottom rested on something at the end of the last move (not while rising).
    bool isGrounded() const { return grounded_; }
    /// The sides touched during the last move.
    CollisionFlags collisionFlags() const { return flags_; }
    /// The displacement of the last move over the frame time (zero at time scale 0).
    Vec3 velocity() const { return velocity_; }

    static void describe(TypeBuilder<CharacterMover>& type);

protected:
    ShapeDesc describeShape(Vec3 scale) const override;
    Role role() const override { return Role::Mover; }

private:
    friend struct detail::WorldImpl;

    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{};
    float fallSpeed_ = 0.f;  // simpleMove's own gravity
    bool reportedBadSize_ = false;
    bool reportedNotInWorld_ = false;
};

}  // namespace engine
