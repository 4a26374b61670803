// An infinite plane through the collider's centre, facing its object's up axis. Always static: under a
// Rigidbody it is logged once and stays where its object is, without moving with the body.
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class PlaneCollider : public Collider {
public:
    static void describe(TypeBuilder<PlaneCollider>& type);

protected:
    ShapeDesc describeShape(Vec3 scale) const override;
    Role role() const override { return Role::Plane; }
};

}  // namespace engine
