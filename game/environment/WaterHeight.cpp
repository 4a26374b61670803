/*
 * Feeds the water material's wave vectors and the level clock to the engine's Gerstner maths and
 * writes the sample into the first child's local transform. The start step caches the material and
 * each frame reads from it, while the renderer is still needed per frame for its vertical scale.
 * The public wave functions forward to the same maths and the same clock.
 */
#include "game/environment/WaterHeight.h"

#include "engine/render/gerstner_waves.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void WaterHeight::describe(engine::TypeBuilder<WaterHeight>& type) {
    type.field("targetMr", &WaterHeight::targetMr);
}

float WaterHeight::waveTime() const {
    return static_cast<float>(time().timeSinceLevelLoad());
}

engine::Vec3 WaterHeight::GerstnerOffset4(engine::Vec2 xzVtx, engine::Vec4 steepness, engine::Vec4 amp,
                                          engine::Vec4 freq, engine::Vec4 speed, engine::Vec4 dirAB,
                                          engine::Vec4 dirCD) const {
    return engine::waves::GerstnerOffset4(xzVtx, steepness, amp, freq, speed, dirAB, dirCD, waveTime());
}

engine::Vec3 WaterHeight::GerstnerNormal4(engine::Vec2 xzVtx, float _GerstnerIntensity, engine::Vec4 amp,
                                          engine::Vec4 freq, engine::Vec4 speed, engine::Vec4 dirAB,
                                          engine::Vec4 dirCD) const {
    return engine::waves::GerstnerNormal4(xzVtx, _GerstnerIntensity, amp, freq, speed, dirAB, dirCD, waveTime());
}

engine::Vec4 WaterHeight::xxyy(engine::Vec4 _in) {
    return engine::waves::xxyy(_in);
}
engine::Vec4 WaterHeight::zzww(engine::Vec4 _in) {
    return engine::waves::zzww(_in);
}

// A later swap of the renderer's material is not followed; edits of its wave vectors are.
void WaterHeight::onStart() {
    if (engine::MeshRenderer* water = checked::live(targetMr, *this)) mat = water->sharedMaterial();
}

// Allocation-free: six property reads, one shared set of eight sines and cosines, two writes.
void WaterHeight::onFrame() {
    const auto& children = object().children();
    // mat stays null when start found no live renderer, and front() below needs a list that is not
    // empty.
    if (children.empty() || !mat) return;
    engine::MeshRenderer* water = targetMr.get();
    if (!water) {
        checked::reportEmpty(*this, targetMr);
        return;
    }
    const engine::Vec3 own = transform().position();
    const engine::Vec2 p{own.x, own.z};
    const engine::waves::GerstnerWaves w{
        mat->getVector(engine::waves::kSteepness),   mat->getVector(engine::waves::kAmplitude),
        mat->getVector(engine::waves::kFrequency),   mat->getVector(engine::waves::kSpeed),
        mat->getVector(engine::waves::kDirectionAB), mat->getVector(engine::waves::kDirectionCD)};
    const engine::waves::WaveSample s = engine::waves::sampleWaves(w, p, waveTime());
    // Only the height follows the water's vertical scale: an offset of 0.5 on water scaled to 0.4
    // lifts the child by 0.2, while x and z pass through unscaled.
    const float S = water->object().transform().lossyScale().y;
    engine::Transform& child = children.front()->transform();
    // Position and rotation are overwritten, not added to, so the child's own scene placement is
    // lost. The sample point comes from this object, not the child, so the movement does not feed
    // back into the next sample.
    child.setLocalPosition({s.offset.x, s.offset.y * S, s.offset.z});
    child.setLocalRotation(engine::Quat::fromToRotation(engine::Vec3::up(), s.normal));
}

}  // namespace game
