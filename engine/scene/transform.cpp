/*
 * Derives world position, rotation and scale from the local values by climbing the owner's
 * parents; nothing is cached, so a read costs more the deeper the object sits. World setters
 * convert into the parent's space, store the local result and call touch(). Children are not
 * written when a parent moves, so worldStamp() is how a caller notices it.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace engine {
namespace {
Vec3 divide(Vec3 a, Vec3 b) {
    // An axis scaled to zero cannot be undone and gives 0: 6 / 2 is 3, but 6 / 0 is 0.
    auto safe = [](float x, float y) { return y != 0.f ? x / y : 0.f; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

Vec3 Transform::position() const {
    const SceneObject* p = owner_.parent();
    if (!p) return localPosition_;
    const Transform& t = p->transform();
    return t.transformPoint(localPosition_);
}

void Transform::setPosition(Vec3 world) {
    const SceneObject* p = owner_.parent();
    localPosition_ = p ? p->transform().inverseTransformPoint(world) : world;
    touch();
}

Quat Transform::rotation() const {
    const SceneObject* p = owner_.parent();
    return p ? p->transform().rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
    const SceneObject* p = owner_.parent();
    localRotation_ = normalized(p ? inverse(p->transform().rotation()) * world : world);
    touch();
}

uint64_t Transform::worldStamp() const {
    uint64_t latest = stamp_;
    // A parent's write moves this object too: stamps of 5 here, 9 and 7 above give 9.
    for (const SceneObject* p = owner_.parent(); p; p = p->parent()) latest = std::max(latest, p->transform().stamp_);
    return latest;
}

Vec3 Transform::lossyScale() const {
    const SceneObject* p = owner_.parent();
    return p ? scale(p->transform().lossyScale(), localScale_) : localScale_;
}

void Transform::translate(Vec3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = Quat::euler(eulerDegrees);
    if (space == Space::Self) {
        localRotation_ = normalized(localRotation_ * q);
        touch();
    } else {
        setRotation(q * rotation());
    }
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // A target closer than 1e-6 gives no usable direction, so the rotation stays.
    if (sqrLength(dir) < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

Vec3 Transform::transformPoint(Vec3 p) const {
    return rotation() * scale(lossyScale(), p) + position();
}

Vec3 Transform::inverseTransformPoint(Vec3 p) const {
    return divide(inverse(rotation()) * (p - position()), lossyScale());
}

}  // namespace engine
