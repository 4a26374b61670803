// A sphere collider around the collider's centre; the object's largest scale axis scales its radius.
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    // Scene data
    Watched<float> radius = 0.5f;

    static void describe(TypeBuilder<SphereCollider>& type);

protected:
    ShapeDesc describeShape(Vec3 scale) const override;
};

}  // namespace engine
