// A box collider: an axis-aligned box in its object's own axes, around the collider's centre.
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    // Scene data
    Watched<Vec3> size = Vec3{1.f, 1.f, 1.f};  // full edge lengths before the object's scale

    static void describe(TypeBuilder<BoxCollider>& type);

protected:
    ShapeDesc describeShape(Vec3 scale) const override;
};

}  // namespace engine
