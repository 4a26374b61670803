// Scalar helpers for gameplay code: clamping, interpolation, angles and rounding.
#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
/// Small tolerance for "close enough to zero" checks on unit-scale values.
inline constexpr float kEpsilon = 1e-6f;

/// V limited to [LO, HI].
constexpr float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
/// V limited to [LO, HI].
constexpr int32_t clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
/// V limited to the 32-bit range: stored counts and cash must never wrap round.
constexpr int32_t clampToInt32(int64_t v) {
    return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v));
}
/// V limited to [0, 1].
constexpr float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

/// A + (B - A) * T with no limit on T.
constexpr float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// A to B by T, with T limited to [0, 1].
constexpr float lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
/// Where V lies between A and B as a fraction in [0, 1]; 0 when A equals B.
constexpr float inverseLerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}

/// 1 for zero and positive values, -1 for negative ones.
constexpr float sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

/// CURRENT moved towards TARGET by at most MAXDELTA, never past it.
constexpr float moveTowards(float current, float target, float maxDelta) {
    const float d = target - current;
    if ((d < 0.0f ? -d : d) <= maxDelta) return target;
    return current + sign(d) * maxDelta;
}

/// T wrapped into [0, LENGTH); 0 when LENGTH is not positive.
inline float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on LENGTH (e.g. tiny negative T); that is the same place as 0.
    return (r >= length || r < 0.0f) ? 0.0f : r;
}

/// T bounced back and forth between 0 and LENGTH.
inline float pingPong(float t, float length) {
    const float r = repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

/// Nearest integer as a float, ties to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
float roundHalfEven(float v);
/// roundHalfEven as an int32_t; saturates outside the int32_t range, 0 for NaN.
int32_t roundToInt(float v);

/// Shortest signed turn from angle A to angle B in degrees, in (-180, 180].
inline float deltaAngle(float a, float b) {
    const float d = repeat(b - a, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

/// Like moveTowards, but for angles in degrees, taking the short way round.
inline float moveTowardsAngle(float current, float target, float maxDelta) {
    const float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return moveTowards(current, current + d, maxDelta);
}

/// True when A and B differ by at most kEpsilon, scaled up for values larger than 1.
inline bool approximately(float a, float b) {
    const float scale = std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= kEpsilon * scale;
}

}  // namespace engine
