// Linear RGBA colour with float channels, nominally in [0, 1] (not clamped, so HDR values pass through).
#pragma once
#include "engine/math/mathf.h"

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    /// Opaque white.
    static constexpr Color white() { return {1, 1, 1, 1}; }
    /// Opaque black.
    static constexpr Color black() { return {0, 0, 0, 1}; }
    /// Fully transparent black.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    /// Opaque red.
    static constexpr Color red() { return {1, 0, 0, 1}; }
    /// Opaque green.
    static constexpr Color green() { return {0, 1, 0, 1}; }
    /// Opaque blue.
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    /// Opaque yellow.
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    /// Opaque mid gray.
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    /// Exact channelwise comparison.
    constexpr bool operator==(const Color&) const = default;
};

/// Channelwise sum (alpha included).
constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
/// Channelwise difference (alpha included).
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
/// Channelwise product, e.g. tinting.
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
/// Every channel (alpha included) scaled by S.
constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
/// Every channel (alpha included) scaled by S.
constexpr Color operator*(float s, Color c) {
    return c * s;
}
/// Every channel (alpha included) divided by S.
constexpr Color operator/(Color c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}

/// X to Y by T, with T limited to [0, 1].
constexpr Color lerp(Color x, Color y, float t) {
    t = clamp01(t);
    return {lerpUnclamped(x.r, y.r, t), lerpUnclamped(x.g, y.g, t), lerpUnclamped(x.b, y.b, t),
            lerpUnclamped(x.a, y.a, t)};
}
/// Perceived brightness of C (Rec. 601 luma weights), ignoring alpha.
constexpr float grayscale(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

/// One sRGB-encoded channel V (0..1) as a linear value.
inline float srgbToLinear(float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
/// One linear channel V (0..1) sRGB-encoded.
inline float linearToSrgb(float v) {
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.f / 2.4f) - 0.055f;
}

}  // namespace engine
