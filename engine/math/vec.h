// 2, 3 and 4 component float vectors. World space is left-handed and Y-up: +X right, +Y up, +Z forward.
#pragma once
#include "engine/math/mathf.h"

namespace engine {

struct Vec2 {
    float x = 0, y = 0;

    /// Named constants: zero, all ones and (where defined) the unit axes.
    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
    static constexpr Vec2 up() { return {0, 1}; }
    static constexpr Vec2 down() { return {0, -1}; }
    static constexpr Vec2 right() { return {1, 0}; }
    static constexpr Vec2 left() { return {-1, 0}; }

    /// In-place componentwise add/subtract and scalar multiply/divide.
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    /// Exact componentwise comparison.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    /// Named constants: zero, all ones and (where defined) the unit axes.
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    /// In-place componentwise add/subtract and scalar multiply/divide.
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    /// Exact componentwise comparison.
    constexpr bool operator==(const Vec3&) const = default;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    /// Named constants: zero, all ones and (where defined) the unit axes.
    static constexpr Vec4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vec4 one() { return {1, 1, 1, 1}; }

    /// In-place componentwise add/subtract and scalar multiply/divide.
    constexpr Vec4& operator+=(Vec4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vec4& operator-=(Vec4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vec4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vec4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }
    /// Exact componentwise comparison.
    constexpr bool operator==(const Vec4&) const = default;
};

// ---- Vec2 ----
/// Componentwise sum, difference and negation; scaling by a scalar on either side.
constexpr Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator-(Vec2 a) {
    return {-a.x, -a.y};
}
constexpr Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
constexpr Vec2 operator*(float s, Vec2 a) {
    return a * s;
}
constexpr Vec2 operator/(Vec2 a, float s) {
    return {a.x / s, a.y / s};
}

/// Dot product.
constexpr float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
/// Squared length (cheaper than length for comparisons).
constexpr float sqrLength(Vec2 a) {
    return dot(a, a);
}
/// Euclidean length.
inline float length(Vec2 a) {
    return std::sqrt(sqrLength(a));
}
/// Unit vector in A's direction, or zero when A is too short to have one.
Vec2 normalized(Vec2 a);
/// Distance between two points.
inline float distance(Vec2 a, Vec2 b) {
    return length(b - a);
}
/// Componentwise product.
constexpr Vec2 scale(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
/// A + (B - A) * T with no limit on T.
constexpr Vec2 lerpUnclamped(Vec2 a, Vec2 b, float t) {
    return {lerpUnclamped(a.x, b.x, t), lerpUnclamped(a.y, b.y, t)};
}
/// A to B by T, with T limited to [0, 1].
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
/// CURRENT moved in a straight line towards TARGET by at most MAXDISTANCEDELTA, never past it.
Vec2 moveTowards(Vec2 current, Vec2 target, float maxDistanceDelta);
/// Unsigned angle between A and B in degrees, 0 when either is zero.
float angle(Vec2 a, Vec2 b);

// ---- Vec3 ----
/// Componentwise sum, difference and negation; scaling by a scalar on either side.
constexpr Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator*(float s, Vec3 a) {
    return a * s;
}
constexpr Vec3 operator/(Vec3 a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}

/// Dot product.
constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
/// Cross product; in this left-handed frame cross(up, forward) is right.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// Squared length (cheaper than length for comparisons).
constexpr float sqrLength(Vec3 a) {
    return dot(a, a);
}
/// Euclidean length.
inline float length(Vec3 a) {
    return std::sqrt(sqrLength(a));
}
/// Unit vector in A's direction, or zero when A is too short to have one.
Vec3 normalized(Vec3 a);
/// Distance between two points.
inline float distance(Vec3 a, Vec3 b) {
    return length(b - a);
}
/// Componentwise product.
constexpr Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
/// A + (B - A) * T with no limit on T.
constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {lerpUnclamped(a.x, b.x, t), lerpUnclamped(a.y, b.y, t), lerpUnclamped(a.z, b.z, t)};
}
/// A to B by T, with T limited to [0, 1].
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
/// CURRENT moved in a straight line towards TARGET by at most MAXDISTANCEDELTA, never past it.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
/// CURRENT's direction turned towards TARGET's by at most MAXRADIANSDELTA and its length moved
/// towards TARGET's by at most MAXMAGNITUDEDELTA; negative deltas turn or shrink away.
Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadiansDelta, float maxMagnitudeDelta);
/// Unsigned angle between A and B in degrees, 0 when either is zero.
float angle(Vec3 a, Vec3 b);
/// V projected onto the line along ONNORMAL; zero when ONNORMAL is zero.
Vec3 project(Vec3 v, Vec3 onNormal);
/// V with its component along PLANENORMAL removed.
inline Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) {
    return v - project(v, planeNormal);
}
/// Any unit vector perpendicular to V (V need not be normalised); zero for a zero V.
Vec3 anyPerpendicular(Vec3 v);

// ---- Vec4 ----
/// Componentwise sum, difference and negation; scaling by a scalar on either side.
constexpr Vec4 operator+(Vec4 a, Vec4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vec4 operator-(Vec4 a, Vec4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vec4 operator-(Vec4 a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vec4 operator*(Vec4 a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vec4 operator*(float s, Vec4 a) {
    return a * s;
}
constexpr Vec4 operator/(Vec4 a, float s) {
    return {a.x / s, a.y / s, a.z / s, a.w / s};
}

/// Dot product.
constexpr float dot(Vec4 a, Vec4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
/// Squared length (cheaper than length for comparisons).
constexpr float sqrLength(Vec4 a) {
    return dot(a, a);
}
/// Euclidean length.
inline float length(Vec4 a) {
    return std::sqrt(sqrLength(a));
}
/// Unit vector in A's direction, or zero when A is too short to have one.
Vec4 normalized(Vec4 a);
/// Componentwise product.
constexpr Vec4 scale(Vec4 a, Vec4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
/// A + (B - A) * T with no limit on T.
constexpr Vec4 lerpUnclamped(Vec4 a, Vec4 b, float t) {
    return {lerpUnclamped(a.x, b.x, t), lerpUnclamped(a.y, b.y, t), lerpUnclamped(a.z, b.z, t),
            lerpUnclamped(a.w, b.w, t)};
}
/// A to B by T, with T limited to [0, 1].
constexpr Vec4 lerp(Vec4 a, Vec4 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

}  // namespace engine
