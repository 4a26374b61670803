// A capsule collider: a cylinder with half-sphere caps along one of its object's axes.
#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// The object axis a capsule runs along.
enum class CapsuleAxis : int32_t { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
public:
    // Scene data
    Watched<float> radius = 0.5f;
    Watched<float> height = 2.f;  // end to end, both caps included; below 2 × radius it is a sphere
    Watched<CapsuleAxis> direction = CapsuleAxis::Y;

    static void describe(TypeBuilder<CapsuleCollider>& type);

protected:
    ShapeDesc describeShape(Vec3 scale) const override;
};

}  // namespace engine
