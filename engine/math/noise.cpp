#include "engine/math/noise.h"

#include <cstdint>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// A fixed shuffle of 0..255 (made once with a seeded LCG), so the noise field never changes between builds.
constexpr uint8_t kPerm[256] = {
    208, 117, 8,   15,  227, 21,  239, 250, 9,   246, 34,  6,   235, 108, 56,  127, 229, 164, 112, 175, 231, 90,
    84,  199, 64,  46,  82,  173, 72,  168, 61,  11,  190, 255, 248, 158, 233, 240, 219, 23,  63,  201, 214, 154,
    152, 111, 143, 156, 226, 210, 185, 120, 189, 26,  65,  188, 145, 87,  162, 130, 35,  101, 136, 151, 12,  204,
    42,  62,  144, 50,  142, 206, 230, 123, 209, 28,  105, 228, 221, 77,  88,  252, 225, 223, 177, 244, 86,  31,
    243, 43,  118, 104, 68,  53,  247, 22,  213, 80,  52,  159, 220, 29,  92,  132, 20,  36,  10,  236, 178, 237,
    102, 160, 113, 172, 140, 163, 131, 59,  14,  129, 192, 116, 19,  186, 81,  183, 215, 3,   39,  97,  33,  93,
    18,  195, 245, 27,  249, 218, 171, 200, 99,  181, 60,  180, 121, 100, 25,  38,  196, 57,  122, 74,  71,  106,
    165, 155, 69,  76,  238, 174, 114, 79,  184, 205, 202, 161, 170, 133, 139, 167, 49,  94,  115, 126, 1,   211,
    95,  32,  141, 58,  24,  191, 40,  207, 157, 138, 193, 66,  54,  0,   5,   78,  242, 125, 187, 91,  150, 166,
    216, 198, 75,  176, 16,  110, 137, 148, 41,  83,  124, 149, 134, 109, 67,  98,  253, 45,  217, 169, 73,  30,
    4,   107, 194, 44,  147, 146, 224, 234, 37,  70,  48,  254, 2,   128, 251, 17,  96,  55,  222, 232, 203, 51,
    179, 85,  47,  212, 7,   182, 119, 197, 153, 241, 13,  135, 103, 89,
};

int hashCorner(int xi, int yi) {
    return kPerm[(kPerm[xi & 255] + yi) & 255];
}

// Dot of one of eight lattice gradients (axes and diagonals) with the offset (DX, DY) from that corner.
float grad(int hash, float dx, float dy) {
    switch (hash & 7) {
        case 0:
            return dx + dy;
        case 1:
            return -dx + dy;
        case 2:
            return dx - dy;
        case 3:
            return -dx - dy;
        case 4:
            return dx;
        case 5:
            return -dx;
        case 6:
            return dy;
        default:
            return -dy;
    }
}

// 6t^5 - 15t^4 + 10t^3: flat first and second derivatives at 0 and 1, so cells join without creases.
float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Lattice cell index in [0, 256) without ever casting a huge float to int.
int cellIndex(float floored) {
    return static_cast<int>(floored - 256.0f * std::floor(floored / 256.0f));
}

}  // namespace

float perlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float dx = x - fx;
    const float dy = y - fy;
    const int xi = cellIndex(fx);
    const int yi = cellIndex(fy);

    const float n00 = grad(hashCorner(xi, yi), dx, dy);
    const float n10 = grad(hashCorner(xi + 1, yi), dx - 1.0f, dy);
    const float n01 = grad(hashCorner(xi, yi + 1), dx, dy - 1.0f);
    const float n11 = grad(hashCorner(xi + 1, yi + 1), dx - 1.0f, dy - 1.0f);

    const float u = fade(dx);
    const float v = fade(dy);
    const float n = lerpUnclamped(lerpUnclamped(n00, n10, u), lerpUnclamped(n01, n11, u), v);
    // Raw values lie in [-1, 1] (the extreme is a cell centre with all four gradients aligned).
    return clamp01(0.5f + 0.5f * n);
}

}  // namespace engine
