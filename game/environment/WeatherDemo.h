// WeatherDemo — an on-screen weather control: a full-width scrollbar from fair (0) to stormy (1) that scales and
// fades the rain, switches the thunder on, blends the water colours, flattens or raises the waves and fades the sky.
#pragma once
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/behaviour.h"
#include "game/environment/Rain.h"

namespace game {

class WeatherDemo : public engine::Behaviour {
public:
    // Scene data
    engine::Ref<Rain> rainScr;  // its object is faded, its parent scaled
    engine::Color SunnyBubbleCol0{0.7f, 0.7f, 0.8f, 1.f};
    engine::Color SunnyWaterCol1{0.3f, 0.3f, 0.5f, 1.f};
    engine::Color CloudyBubbleCol0{0.5f, 0.5f, 0.5f, 1.f};
    engine::Color CloudyWaterCol1{0.2f, 0.2f, 0.2f, 1.f};
    engine::Ref<engine::ParticleEffect> ThunderParticleSys;
    engine::Ref<engine::MeshRenderer> WaveMeshRenderer;  // the water surface

    static void describe(engine::TypeBuilder<WeatherDemo>& type);

private:
    void onStart() override;
    void onFrame() override;
    void onGui() override;
    engine::MeshRenderer* rainRenderer();

    float val = 0.f;  // 0 fair … 1 stormy; only the scrollbar changes it
    engine::Color defRainCol;
    engine::Vec3 defRainScale{1.f, 1.f, 1.f};
    engine::MaterialPtr skyBoxMat;
    engine::MaterialPtr waveMaterial;
    float defWaveAmpY = 1.f;
    bool rainCaptured_ = false;   // both rain defaults were taken at start
    bool waterCaptured_ = false;  // defWaveAmpY was taken at start
};

}  // namespace game
