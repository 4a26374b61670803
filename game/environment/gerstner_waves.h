// The four Gerstner waves of the water material, evaluated at one horizontal point. Pure maths on engine/math
// only, so the CPU sampler and the renderer's water mesh displace with exactly the same waves and time base.
#pragma once
#include <string_view>

#include "engine/math/vec.h"

namespace game::waves {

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
    engine::Vec4 steepness, amplitude, frequency, speed, directionAB, directionCD;
};

/// What the waves do at one point: the displacement and the unit surface normal.
struct WaveSample {
    engine::Vec3 offset;
    engine::Vec3 normal;
};

/// (in.x, in.x, in.y, in.y): the values of waves 1 and 2 lined up with their directions in dirAB.
constexpr engine::Vec4 xxyy(engine::Vec4 in) {
    return {in.x, in.x, in.y, in.y};
}
/// (in.z, in.z, in.w, in.w): the values of waves 3 and 4 lined up with their directions in dirCD.
constexpr engine::Vec4 zzww(engine::Vec4 in) {
    return {in.z, in.z, in.w, in.w};
}

/// The shader's time vector for T seconds since the scene loaded: (t/20, t, 2t, 3t); the waves use only y.
constexpr engine::Vec4 timeVector(float t) {
    return {t / 20.f, t, 2.f * t, 3.f * t};
}

/// Displacement (x, y, z) at XZVTX = (px, pz) at time TIME (seconds of scaled time since the scene loaded).
engine::Vec3 GerstnerOffset4(engine::Vec2 xzVtx, engine::Vec4 steepness, engine::Vec4 amp, engine::Vec4 freq,
                             engine::Vec4 speed, engine::Vec4 dirAB, engine::Vec4 dirCD, float time);
/// Unit surface normal at XZVTX at TIME; INTENSITY scales the horizontal tilt only.
engine::Vec3 GerstnerNormal4(engine::Vec2 xzVtx, float intensity, engine::Vec4 amp, engine::Vec4 freq,
                             engine::Vec4 speed, engine::Vec4 dirAB, engine::Vec4 dirCD, float time);
/// Both at once for WAVES at XZVTX and TIME, with normal intensity 1 (what the sampler and the water mesh use).
WaveSample sampleWaves(const GerstnerWaves& waves, engine::Vec2 xzVtx, float time);

}  // namespace game::waves
