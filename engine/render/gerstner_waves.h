// The four Gerstner waves of a water material, evaluated at one horizontal point: the one definition the game's
// wave samplers use and the water shader of engine/gfx mirrors, so what floats rides the waves that are drawn.
#pragma once
#include <string_view>

#include "engine/math/vec.h"

namespace engine::waves {

// The water material's property names; each vector holds one value per wave (x wave 1 … w wave 4), except the
// two direction vectors, which hold two horizontal directions each: (D1.u, D1.v, D2.u, D2.v).
inline constexpr std::string_view kSteepness = "_GSteepness";
inline constexpr std::string_view kAmplitude = "_GAmplitude";
inline constexpr std::string_view kFrequency = "_GFrequency";
inline constexpr std::string_view kSpeed = "_GSpeed";
inline constexpr std::string_view kDirectionAB = "_GDirectionAB";
inline constexpr std::string_view kDirectionCD = "_GDirectionCD";

/// The six wave vectors of one water material.
struct GerstnerWaves {
    Vec4 steepness, amplitude, frequency, speed, directionAB, directionCD;
};

/// What the waves do at one point: the displacement and the unit surface normal.
struct WaveSample {
    Vec3 offset;
    Vec3 normal;
};

/// (in.x, in.x, in.y, in.y): the values of waves 1 and 2 lined up with their directions in dirAB.
constexpr Vec4 xxyy(Vec4 in) {
    return {in.x, in.x, in.y, in.y};
}
/// (in.z, in.z, in.w, in.w): the values of waves 3 and 4 lined up with their directions in dirCD.
constexpr Vec4 zzww(Vec4 in) {
    return {in.z, in.z, in.w, in.w};
}

/// The shader's time vector for T seconds since the scene loaded: (t/20, t, 2t, 3t); the waves use only y.
constexpr Vec4 timeVector(float t) {
    return {t / 20.f, t, 2.f * t, 3.f * t};
}

/// Displacement (x, y, z) at XZVTX = (px, pz) at time TIME (seconds of scaled time since the scene loaded).
Vec3 GerstnerOffset4(Vec2 xzVtx, Vec4 steepness, Vec4 amp, Vec4 freq, Vec4 speed, Vec4 dirAB, Vec4 dirCD, float time);
/// Unit surface normal at XZVTX at TIME; INTENSITY scales the horizontal tilt only.
Vec3 GerstnerNormal4(Vec2 xzVtx, float intensity, Vec4 amp, Vec4 freq, Vec4 speed, Vec4 dirAB, Vec4 dirCD, float time);
/// Both at once for WAVES at XZVTX and TIME, with normal intensity 1 (what the sampler and the water mesh use).
WaveSample sampleWaves(const GerstnerWaves& waves, Vec2 xzVtx, float time);

}  // namespace engine::waves
