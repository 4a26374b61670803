/*
 * Builds, multiplies and inverts 4×4 matrices whose 16 floats run column by column, an order that
 * the index arithmetic throughout depends on. One function composes a placement from move, turn
 * and scale, another a perspective projection; the product chains such matrices, and the inverse
 * undoes one. The functions share no state and return a new matrix by value, so calls can come in
 * any order.
 */
#include "engine/math/mat4.h"

#include <cmath>

namespace engine {

Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    // Each axis is scaled before it is turned, so these are the images of the unit axes and become
    // the first three columns. R should be unit length, since the quaternion product assumes it.
    const Vec3 x = r * Vec3{s.x, 0, 0}, y = r * Vec3{0, s.y, 0}, z = r * Vec3{0, 0, s.z};
    Mat4 out;
    out.m[0] = x.x, out.m[1] = x.y, out.m[2] = x.z, out.m[3] = 0;
    out.m[4] = y.x, out.m[5] = y.y, out.m[6] = y.z, out.m[7] = 0;
    out.m[8] = z.x, out.m[9] = z.y, out.m[10] = z.z, out.m[11] = 0;
    out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
    return out;
}

Mat4 Mat4::perspective(float fovDegrees, float aspect, float nearClip, float farClip) {
    const float f = 1.f / std::tan(0.5f * fovDegrees * kDeg2Rad);
    Mat4 out;
    // A new Mat4 is the identity, so its diagonal ones must be cleared; a leftover 1 in m[15]
    // would be added to w.
    for (float& v : out.m) v = 0;
    out.m[0] = f / aspect;
    out.m[5] = f;
    // With m[14], this maps the near plane to depth -1 and the far plane to 1 after the divide by
    // w. For clips 1 and 3 the pair is -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3. The
    // clips must differ.
    out.m[10] = (farClip + nearClip) / (nearClip - farClip);
    // Sets w to -z, the distance ahead of the view, so dividing by w shrinks far things.
    out.m[11] = -1;
    out.m[14] = 2.f * farClip * nearClip / (nearClip - farClip);
    return out;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            // Row r of A against column c of B.
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + r] * b.m[c * 4 + k];
            out.m[c * 4 + r] = sum;
        }
    return out;
}

Mat4 inverse(const Mat4& in) {
    // Cofactor expansion; doubles keep precision for the wide range of scales a scene holds.
    const float* a = in.m;
    // Signed 3×3 minors, stored already transposed: inv[4] leaves out row 1 and column 0 of the
    // input.
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Column 0 of the input times row 0 of the minors, which reuses work already done.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A scale of zero on one axis ends here. The test is for exact zero, so a tiny determinant is
    // still divided by.
    if (det == 0.0 || !std::isfinite(det)) return Mat4::identity();
    Mat4 out;
    // For a uniform scale of 2, inv[0] is 4 and det is 8, giving 0.5.
    for (int i = 0; i < 16; ++i) out.m[i] = static_cast<float>(inv[i] / det);
    return out;
}

}  // namespace engine
