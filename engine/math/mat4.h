// 4×4 matrices for drawing: column-major, as GL reads them, acting on column vectors (M * v).
#pragma once
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

    /// The matrix that changes nothing.
    static constexpr Mat4 identity() { return {}; }
    /// Scale by S, then rotate by R, then move by T.
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    /// A GL projection of a view looking along −z: vertical FOV_DEGREES, ASPECT width over height, NEAR and FAR.
    static Mat4 perspective(float fovDegrees, float aspect, float nearClip, float farClip);

    /// The entry in ROW and COLUMN.
    constexpr float at(int row, int column) const { return m[column * 4 + row]; }
    /// Column I as a vector.
    constexpr Vec4 column(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    /// Row I as a vector.
    constexpr Vec4 row(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    /// P moved by the whole matrix (w taken as 1, no perspective divide).
    constexpr Vec3 transformPoint(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    /// D turned and scaled by the matrix (no translation).
    constexpr Vec3 transformDirection(Vec3 d) const {
        return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
                m[2] * d.x + m[6] * d.y + m[10] * d.z};
    }
    /// (x, y, z, w) times the matrix.
    constexpr Vec4 operator*(Vec4 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
    }
};

/// A then B read right to left: (A * B) * v = A * (B * v).
Mat4 operator*(const Mat4& a, const Mat4& b);
/// The inverse of M; the identity when M cannot be inverted.
Mat4 inverse(const Mat4& m);

}  // namespace engine
