/*
 * Describes a sphere to the physics world, scaling its radius by the largest absolute axis: radius
 * 0.5 under scale (1, -3, 2) becomes 1.5.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::describe(TypeBuilder<SphereCollider>& type) {
    type.base<Collider>("Collider").field("radius", &SphereCollider::radius);
}

ShapeDesc SphereCollider::describeShape(Vec3 s) const {
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.radius = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return d;
}

}  // namespace engine
