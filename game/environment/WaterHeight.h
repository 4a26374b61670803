// WaterHeight — rides its first child on the water: every frame the child is moved and tilted by the four
// Gerstner waves of the water material, sampled at the sampler's own horizontal position.
#pragma once
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour.h"

namespace game {

class WaterHeight : public engine::Behaviour {
public:
    // Scene data
    engine::Ref<engine::MeshRenderer> targetMr;  // the water surface whose material drives the waves

    /// Displacement at XZVTX now (the scene's scaled time since it loaded).
    engine::Vec3 GerstnerOffset4(engine::Vec2 xzVtx, engine::Vec4 steepness, engine::Vec4 amp, engine::Vec4 freq,
                                 engine::Vec4 speed, engine::Vec4 dirAB, engine::Vec4 dirCD) const;
    /// Unit surface normal at XZVTX now, the tilt scaled by _GERSTNERINTENSITY.
    engine::Vec3 GerstnerNormal4(engine::Vec2 xzVtx, float _GerstnerIntensity, engine::Vec4 amp, engine::Vec4 freq,
                                 engine::Vec4 speed, engine::Vec4 dirAB, engine::Vec4 dirCD) const;
    /// (in.x, in.x, in.y, in.y).
    static engine::Vec4 xxyy(engine::Vec4 _in);
    /// (in.z, in.z, in.w, in.w).
    static engine::Vec4 zzww(engine::Vec4 _in);

    static void describe(engine::TypeBuilder<WaterHeight>& type);

private:
    void onStart() override;
    void onFrame() override;
    float waveTime() const;

    engine::MaterialPtr mat;  // targetMr's shared material, taken once at start
};

}  // namespace game
