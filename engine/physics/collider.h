// The base of every collider. A collider takes part in the physics world while it is enabled on an object
// active in the hierarchy. It moves with the nearest Rigidbody on its object or above it (the colliders of one
// Rigidbody form one compound body); with none, it is static. Its layer is its object's layer. Which Rigidbody
// it belongs to is worked out when colliders or Rigidbodies come and go: after moving it under another
// parent, disable and enable it. Its shape fields are watched (engine/scene/watched.h), so the world reads
// them only after a write: assign them, or change a member in place through `edit()` (`size.edit().x = 2`).
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/physics/contact.h"
#include "engine/scene/behaviour.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct Body;
struct WorldImpl;
}  // namespace detail

/// The shape kinds the world can build.
enum class ShapeKind : uint8_t { None, Box, Sphere, Capsule, Plane, Mesh };

/// A collider's shape in world units (its object's scale applied), as the world builds it. Two equal
/// descriptions build the same shape, which is how the world notices edits made after creation.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::None;
    Vec3 size{};                 // box: full edge lengths
    float radius = 0.f;          // sphere, capsule
    float height = 0.f;          // capsule: end to end, both caps included
    int32_t axis = 1;            // capsule: 0 x, 1 y, 2 z
    Vec3 scale{1.f, 1.f, 1.f};   // mesh: applied to each vertex
    const void* mesh = nullptr;  // mesh: the collider that holds the vertices
    uint64_t meshRevision = 0;   // mesh: changes whenever the vertices may have changed
    bool convex = false;         // mesh: use the convex hull

    bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Behaviour {
public:
    // Scene data
    Watched<bool> isTrigger = false;  // reports overlaps (onTrigger / onTriggerExit) and blocks nothing
    Watched<Vec3> centre;             // offset of the shape in the object's own axes (scaled with it)

    ~Collider() override;

    /// The Rigidbody this collider moves with (the nearest on its object or above it), or null when static.
    Rigidbody* attachedRigidbody() const;
    /// The collision layer: its object's layer.
    int32_t layer() const;
    /// True while the collider is part of a physics world.
    bool inWorld() const { return world_ != nullptr; }
    /// Its shape as the world builds it, with its object's world scale applied (debug drawing reads it).
    ShapeDesc shape() const;

    static void describe(TypeBuilder<Collider>& type);

protected:
    /// How a collider type is placed in the world.
    enum class Role : uint8_t {
        Part,   // joins the nearest Rigidbody above it, else static
        Plane,  // always static and alone (an infinite plane cannot move)
        Mover,  // always a kinematic body of its own, upright
    };

    void onEnable() override;
    void onDisable() override;

    /// The shape with the object's world scale SCALE applied; a bare Collider has none.
    virtual ShapeDesc describeShape(Vec3 scale) const;
    /// How this type is placed in the world.
    virtual Role role() const { return Role::Part; }

private:
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;

    PhysicsWorld* world_ = nullptr;
    detail::Body* ownBody_ = nullptr;  // the body of this collider alone (static, trigger of a Rigidbody, mover)
    Rigidbody* owner_ = nullptr;       // the Rigidbody it was assigned to at the last rebuild
    bool assignedTrigger_ = false;     // isTrigger as of that assignment
    bool reportedNoWorld_ = false;
    bool reportedPlaneOwner_ = false;
    size_t worldIndex_ = 0;  // position in the world's collider list
};

}  // namespace engine
