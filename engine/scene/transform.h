// Position, rotation and scale of a scene object, local to its parent; world values are derived on demand.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = normalized(q);
        touch();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }
    /// Local rotation as Euler angles in degrees.
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) {
        localRotation_ = Quat::euler(e);
        touch();
    }

    /// World position.
    Vec3 position() const;
    void setPosition(Vec3 p);
    /// World rotation.
    Quat rotation() const;
    void setRotation(Quat q);
    /// World rotation as Euler angles in degrees.
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    /// World scale (the product of the scales up the hierarchy).
    Vec3 lossyScale() const;

    /// World directions of the local axes.
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    /// Moves by DELTA along the local axes (Self) or the world axes.
    void translate(Vec3 delta, Space space = Space::Self);
    /// Rotates by Euler angles in degrees about the local axes (Self) or the world axes.
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    /// Turns the forward axis towards a world point.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());

    /// A local point in world space, and back.
    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    /// A local direction in world space (rotation only), and back.
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return inverse(rotation()) * d; }

    /// The object that owns this transform.
    SceneObject& object() const { return owner_; }

    /// The process-wide count of transform writes when this one was last written (or moved to a new parent).
    uint64_t stamp() const { return stamp_; }
    /// The latest stamp of this transform and its parents': while it stays, so does the world pose.
    uint64_t worldStamp() const;
    /// Notes a change of the world pose that no setter made (a new parent).
    void touch() { stamp_ = ++writes_; }

private:
    static inline uint64_t writes_ = 0;

    SceneObject& owner_;
    uint64_t stamp_ = 0;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1.f, 1.f, 1.f};
};

}  // namespace engine
