/*
 * Evaluates four summed waves at one point: phases() turns position and time into four angles, and
 * offset() and normal() combine their cosines and sines with the wave vectors. Nothing is stored
 * between calls, so equal inputs give equal results.
 */
#include "engine/render/gerstner_waves.h"

#include <cmath>

namespace engine::waves {
namespace {

// θ1..θ4 = k · (D · p) + s · t, with the directions unnormalised as the material gives them.
Vec4 phases(Vec2 p, Vec4 freq, Vec4 speed, Vec4 dirAB, Vec4 dirCD, float time) {
    // Each dot product is the position measured along one wave's direction. A direction of length
    // 2 therefore doubles that wave's effective frequency.
    const Vec4 dots{dirAB.x * p.x + dirAB.y * p.y, dirAB.z * p.x + dirAB.w * p.y, dirCD.x * p.x + dirCD.y * p.y,
                    dirCD.z * p.x + dirCD.w * p.y};
    const float t = timeVector(time).y;
    return scale(freq, dots) + speed * t;
}

Vec4 cosines(Vec4 a) {
    return {std::cos(a.x), std::cos(a.y), std::cos(a.z), std::cos(a.w)};
}
Vec4 sines(Vec4 a) {
    return {std::sin(a.x), std::sin(a.y), std::sin(a.z), std::sin(a.w)};
}

// The two formulas given the shared cosines and sines, so a full sample costs eight trigonometric calls.
Vec3 offset(Vec4 COS, Vec4 SIN, Vec4 steepness, Vec4 amp, Vec4 dirAB, Vec4 dirCD) {
    // AB holds wave 1's x and z factors, then wave 2's, so the dot products below pick x, z for
    // the x axis and y, w for the z axis. A single wave of steepness 0.5, amplitude 2 and
    // direction (1, 0) moves the point by (1, 0, 0) at phase 0 and by (0, 2, 0) at a quarter turn.
    const Vec4 AB = scale(scale(xxyy(steepness), xxyy(amp)), dirAB);
    const Vec4 CD = scale(scale(zzww(steepness), zzww(amp)), dirCD);
    return {dot(COS, Vec4{AB.x, AB.z, CD.x, CD.z}), dot(SIN, amp), dot(COS, Vec4{AB.y, AB.w, CD.y, CD.w})};
}

Vec3 normal(Vec4 COS, float intensity, Vec4 amp, Vec4 freq, Vec4 dirAB, Vec4 dirCD) {
    const Vec4 AB = scale(scale(xxyy(freq), xxyy(amp)), dirAB);
    const Vec4 CD = scale(scale(zzww(freq), zzww(amp)), dirCD);
    // The fixed y of 2 means intensity 0 gives a normal straight up. One wave of amplitude 1,
    // frequency 1 and direction (1, 0) at phase 0 gives (-1, 2, 0) before normalising.
    Vec3 n{0.f, 2.f, 0.f};
    n.x = (0.f - dot(COS, Vec4{AB.x, AB.z, CD.x, CD.z})) * intensity;
    n.z = (0.f - dot(COS, Vec4{AB.y, AB.w, CD.y, CD.w})) * intensity;
    return normalized(n);
}

}  // namespace

Vec3 GerstnerOffset4(Vec2 xzVtx, Vec4 steepness, Vec4 amp, Vec4 freq, Vec4 speed, Vec4 dirAB, Vec4 dirCD, float time) {
    const Vec4 theta = phases(xzVtx, freq, speed, dirAB, dirCD, time);
    return offset(cosines(theta), sines(theta), steepness, amp, dirAB, dirCD);
}

Vec3 GerstnerNormal4(Vec2 xzVtx, float intensity, Vec4 amp, Vec4 freq, Vec4 speed, Vec4 dirAB, Vec4 dirCD, float time) {
    return normal(cosines(phases(xzVtx, freq, speed, dirAB, dirCD, time)), intensity, amp, freq, dirAB, dirCD);
}

WaveSample sampleWaves(const GerstnerWaves& w, Vec2 xzVtx, float time) {
    const Vec4 theta = phases(xzVtx, w.frequency, w.speed, w.directionAB, w.directionCD, time);
    // The normal needs only the cosines, so they are computed once and shared with the offset.
    const Vec4 COS = cosines(theta);
    return {offset(COS, sines(theta), w.steepness, w.amplitude, w.directionAB, w.directionCD),
            normal(COS, 1.f, w.amplitude, w.frequency, w.directionAB, w.directionCD)};
}

}  // namespace engine::waves
