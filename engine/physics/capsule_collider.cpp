/*
 * Registers the capsule's fields and scales them into a world-unit shape: height follows the
 * capsule's own axis, radius the two axes across it.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& type) {
    type.base<Collider>("Collider")
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

ShapeDesc CapsuleCollider::describeShape(Vec3 s) const {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    int32_t axis = static_cast<int32_t>(direction.get());
    if (axis < 0 || axis > 2) axis = 1;  // an out-of-range number from data is reported when the shape is made
    const float a[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    d.axis = static_cast<int32_t>(direction.get());
    // The larger cross scale wins because the section must stay round: along Y, radius 0.5 and
    // scale (2, 3, 1) give radius 1.
    d.radius = radius * std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    d.height = height * a[axis];
    return d;
}

}  // namespace engine
