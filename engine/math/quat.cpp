#include "engine/math/quat.h"

namespace engine {

namespace {

constexpr Quat scaled(Quat q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}
constexpr Quat added(Quat a, Quat b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Quat conjugate(Quat q) {
    return {-q.x, -q.y, -q.z, q.w};
}

// Angle wrapped into [0, 360); repeat() already guards against rounding up to 360.
float wrapDegrees(float deg) {
    return repeat(deg, 360.0f);
}

// Rotation whose matrix has columns R, U, F (images of right, up, forward), all unit and orthogonal.
Quat fromBasis(Vec3 r, Vec3 u, Vec3 f) {
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    // Pick the largest of w, x, y, z to divide by, so nothing divides by a tiny number.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return normalized(q);
}

}  // namespace

Quat Quat::angleAxis(float deg, Vec3 axis) {
    const Vec3 n = normalized(axis);
    if (n == Vec3::zero()) return identity();
    const float half = deg * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float x, float y, float z) {
    return angleAxis(y, Vec3::up()) * angleAxis(x, Vec3::right()) * angleAxis(z, Vec3::forward());
}

Vec3 Quat::eulerAngles() const {
    const Quat q = normalized(*this);
    // Matrix entries of R = Ry * Rx * Rz that isolate each angle.
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);  // -sin(pitch)
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    // atan2 rather than asin keeps pitch accurate near +-90, where asin is badly conditioned.
    const float pitch = std::atan2(-m12, cosPitch);
    float yaw, roll;
    if (cosPitch > 1e-4f) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down, yaw and roll turn about the same axis; put it all in yaw.
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        yaw = std::atan2(-m20, m00);
        roll = 0.0f;
    }
    return {wrapDegrees(pitch * kRad2Deg), wrapDegrees(yaw * kRad2Deg), wrapDegrees(roll * kRad2Deg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = normalized(forward);
    if (f == Vec3::zero()) return identity();
    const Vec3 r = normalized(cross(up, f));
    // FORWARD along UP (or a zero UP) leaves no plane to take "up" from; take the shortest turn there.
    if (r == Vec3::zero()) return fromToRotation(Vec3::forward(), f);
    return fromBasis(r, cross(f, r), f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = normalized(from);
    const Vec3 b = normalized(to);
    if (a == Vec3::zero() || b == Vec3::zero()) return identity();
    const Vec3 c = cross(a, b);
    // The axis only has to be exactly perpendicular to A: any error within that plane is scaled by
    // sin(angle) and vanishes, which keeps nearly opposite directions accurate too.
    const Vec3 axis = c - a * dot(c, a);
    const float axisLen = length(axis);
    if (axisLen < 1e-12f) {
        if (dot(a, b) > 0.0f) return identity();
        return angleAxis(180.0f, anyPerpendicular(a));  // opposite: every perpendicular axis is shortest
    }
    const float half = 0.5f * std::atan2(length(c), dot(a, b));
    const Vec3 n = axis / axisLen;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat normalized(Quat q) {
    const float len = std::sqrt(dot(q, q));
    if (len < kEpsilon) return Quat::identity();
    return scaled(q, 1.0f / len);
}

Quat inverse(Quat q) {
    const float n = dot(q, q);
    if (n == 0.0f) return Quat::identity();
    return scaled(conjugate(q), 1.0f / n);
}

float angle(Quat a, Quat b) {
    const Quat r = conjugate(normalized(a)) * normalized(b);
    // 2 * atan2(|sin(h)|, |cos(h)|) is exact near 0, where 2 * acos(dot) loses most of its digits.
    const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(s, std::fabs(r.w)) * kRad2Deg;
}

bool approxEqual(Quat a, Quat b, float eps) {
    auto close = [eps](Quat p, Quat q) {
        return std::fabs(p.x - q.x) <= eps && std::fabs(p.y - q.y) <= eps && std::fabs(p.z - q.z) <= eps &&
               std::fabs(p.w - q.w) <= eps;
    };
    return close(a, b) || close(a, -b);
}

Quat nlerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (dot(a, b) < 0.0f) b = -b;  // q and -q are the same rotation; pick the nearer one
    return normalized(added(scaled(a, 1.0f - t), scaled(b, t)));
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
    float d = dot(a, b);
    if (d < 0.0f) {
        b = -b;
        d = -d;
    }
    // Nearly equal: sin(theta) is tiny and the weights below blow up; the straight blend is indistinguishable.
    if (d > 0.9995f) return normalized(added(scaled(a, 1.0f - t), scaled(b, t)));
    const float theta = std::acos(clamp(d, -1.0f, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return normalized(added(scaled(a, wa), scaled(b, wb)));
}

Quat rotateTowards(Quat from, Quat to, float maxDegreesDelta) {
    const float total = angle(from, to);
    if (total == 0.0f || maxDegreesDelta >= total) return to;
    return slerpUnclamped(from, to, maxDegreesDelta / total);
}

}  // namespace engine
