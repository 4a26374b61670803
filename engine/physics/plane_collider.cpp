/*
 * Describes the shape by its kind alone, ignoring the scale handed in, and registers Collider as
 * base.
 */
#include "engine/physics/plane_collider.h"

namespace engine {

void PlaneCollider::describe(TypeBuilder<PlaneCollider>& type) {
    type.base<Collider>("Collider");
}

ShapeDesc PlaneCollider::describeShape(Vec3) const {
    ShapeDesc d;
    d.kind = ShapeKind::Plane;
    return d;
}

}  // namespace engine
