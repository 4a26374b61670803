#include "engine/physics/box_collider.h"

#include <cmath>

namespace engine {

void BoxCollider::describe(TypeBuilder<BoxCollider>& type) {
    type.base<Collider>("Collider").field("size", &BoxCollider::size);
}

ShapeDesc BoxCollider::describeShape(Vec3 s) const {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    d.size = {std::fabs(size.x * s.x), std::fabs(size.y * s.y), std::fabs(size.z * s.z)};
    return d;
}

}  // namespace engine
