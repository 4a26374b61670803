// Rotations as unit quaternions. Angles are in degrees; Euler order is roll (Z), then pitch (X), then yaw (Y).
#pragma once
#include "engine/math/vec.h"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    /// The rotation that does nothing.
    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    /// Rotation by DEG degrees about AXIS (normalised here); identity for a zero axis.
    static Quat angleAxis(float deg, Vec3 axis);
    /// Roll Z degrees about forward, then pitch X about right, then yaw Y about up.
    static Quat euler(float x, float y, float z);
    /// euler(E.x, E.y, E.z).
    static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
    /// Rotation whose forward (+Z) is FORWARD and whose up is as close to UP as possible; identity for a zero FORWARD.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    /// Shortest rotation turning direction FROM into direction TO; identity if either is zero.
    static Quat fromToRotation(Vec3 from, Vec3 to);

    /// Euler angles (degrees, each in [0, 360)) that euler() turns back into this rotation.
    Vec3 eulerAngles() const;
    /// Exact componentwise comparison (q and -q differ here; see approxEqual).
    constexpr bool operator==(const Quat&) const = default;
};

/// Hamilton product: A * B applies B first, then A.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
/// V rotated by Q (Q assumed unit length).
constexpr Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}
/// All four components negated: the same rotation, the other hemisphere.
constexpr Quat operator-(Quat q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

/// Four-component dot product.
constexpr float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
/// Q scaled to unit length; identity when Q is (nearly) zero.
Quat normalized(Quat q);
/// The rotation undoing Q; identity when Q is zero.
Quat inverse(Quat q);
/// Angle in degrees of the rotation taking A to B, in [0, 180].
float angle(Quat a, Quat b);
/// True when A and B are the same rotation within EPS per component, counting q and -q as equal.
bool approxEqual(Quat a, Quat b, float eps = 1e-5f);

/// Normalised linear blend along the shorter arc, T limited to [0, 1]; cheap and good for small steps.
Quat nlerp(Quat a, Quat b, float t);
/// Same as nlerp.
inline Quat lerp(Quat a, Quat b, float t) {
    return nlerp(a, b, t);
}
/// Constant-speed blend along the shorter arc with no limit on T.
Quat slerpUnclamped(Quat a, Quat b, float t);
/// Constant-speed blend along the shorter arc, T limited to [0, 1].
inline Quat slerp(Quat a, Quat b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}
/// FROM turned towards TO by at most MAXDEGREESDELTA, never past it (a negative delta turns away).
Quat rotateTowards(Quat from, Quat to, float maxDegreesDelta);

}  // namespace engine
