/*
 * Registers the box's size as scene data and turns it into a world-unit shape.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

namespace engine {

void BoxCollider::describe(TypeBuilder<BoxCollider>& type) {
    type.base<Collider>("Collider").field("size", &BoxCollider::size);
}

ShapeDesc BoxCollider::describeShape(Vec3 s) const {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    const Vec3& e = size;
    // A mirrored scale still gives positive edges: 2 × -3 becomes 6.
    d.size = {std::fabs(e.x * s.x), std::fabs(e.y * s.y), std::fabs(e.z * s.z)};
    return d;
}

}  // namespace engine
