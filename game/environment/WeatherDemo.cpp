/*
 * Drives a whole weather scene from one number, val, which the scrollbar in the GUI step changes.
 * The frame step derives the rain, the thunder and the water colours from it, while the GUI step
 * itself writes the sky fade and the wave height. Start must run first: it captures the scene's
 * own rain colour, rain scale and wave height, and the later steps multiply those captured values
 * rather than the current ones, so the changes do not compound from frame to frame.
 */
#include "game/environment/WeatherDemo.h"

#include "engine/render/environment.h"
#include "engine/scene/engine.h"
#include "engine/ui/gui.h"
#include "engine/ui/screen.h"
#include "game/checked.h"

namespace game {

namespace {
constexpr float kThunderAbove = 0.8f;
}  // namespace

void WeatherDemo::describe(engine::TypeBuilder<WeatherDemo>& type) {
    type.field("rainScr", &WeatherDemo::rainScr)
        .field("SunnyBubbleCol0", &WeatherDemo::SunnyBubbleCol0)
        .field("SunnyWaterCol1", &WeatherDemo::SunnyWaterCol1)
        .field("CloudyBubbleCol0", &WeatherDemo::CloudyBubbleCol0)
        .field("CloudyWaterCol1", &WeatherDemo::CloudyWaterCol1)
        .field("ThunderParticleSys", &WeatherDemo::ThunderParticleSys)
        .field("WaveMeshRenderer", &WeatherDemo::WaveMeshRenderer)
        .field("val", &WeatherDemo::val);
}

engine::MeshRenderer* WeatherDemo::rainRenderer() {
    Rain* rain = rainScr.get();
    if (!rain) {
        checked::reportEmpty(*this, rainScr);
        return nullptr;
    }
    auto* renderer = rain->object().getComponent<engine::MeshRenderer>();
    if (!renderer) checked::reportLacking(*this, "MeshRenderer on rainScr");
    return renderer;
}

void WeatherDemo::onStart() {
    if (engine::MeshRenderer* renderer = rainRenderer())
        if (engine::MaterialPtr m = renderer->material()) defRainCol = m->color();
    if (Rain* rain = rainScr.get()) {
        if (engine::SceneObject* parent = rain->object().parent()) {
            defRainScale = parent->transform().localScale();
            rainCaptured_ = true;
        } else {
            // Without a parent rainCaptured_ stays false and the scaling is skipped; the colour
            // fade does not depend on it.
            checked::reportLacking(*this, "parent above rainScr to scale");
        }
    }
    if (auto* env = engine().service<engine::Environment>()) skyBoxMat = env->skyMaterial();
    if (!skyBoxMat) checked::reportLacking(*this, "sky material");
    if (engine::ParticleEffect* thunder = ThunderParticleSys.get())
        thunder->object().setActive(false);
    else
        checked::reportEmpty(*this, ThunderParticleSys);
    if (engine::MeshRenderer* water = WaveMeshRenderer.get()) {
        waveMaterial = water->material();
        defWaveAmpY = water->object().transform().localScale().y;
        waterCaptured_ = true;
    } else {
        checked::reportEmpty(*this, WaveMeshRenderer);
    }
}

void WeatherDemo::onFrame() {
    const float v = val;
    // The scale runs against the weather, from 11 times the captured one at v = 0 down to 1 time
    // at v = 1; v = 0.5 gives 0.5 * 10 + 1 = 6.
    if (rainCaptured_)
        if (Rain* rain = rainScr.get())
            if (engine::SceneObject* parent = rain->object().parent())
                parent->transform().setLocalScale(defRainScale * ((1.f - v) * 10.f + 1.f));
    // Only the alpha is scaled: a captured alpha of 0.8 at v = 0.25 becomes 0.2, and v = 0 makes
    // it 0.
    if (engine::MeshRenderer* renderer = rainRenderer())
        if (engine::MaterialPtr m = renderer->material())
            m->setColor(engine::Color{defRainCol.r, defRainCol.g, defRainCol.b, defRainCol.a * v});
    // The test is strict, so thunder is still off at exactly kThunderAbove, and it goes off again
    // when the value drops.
    if (engine::ParticleEffect* thunder = ThunderParticleSys.get()) thunder->object().setActive(v > kThunderAbove);
    if (waveMaterial) {
        waveMaterial->setColor("_BubbleColor", engine::lerp(SunnyBubbleCol0, CloudyBubbleCol0, v));
        waveMaterial->setColor("_WaterColor", engine::lerp(SunnyWaterCol1, CloudyWaterCol1, v));
    }
}

void WeatherDemo::onGui() {
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    val = engine::horizontalScrollbar({0.05f * W, 0.05f * H, 0.9f * W, 0.9f * H}, val, 0.01f, 0.f, 1.f);
    if (skyBoxMat) skyBoxMat->setFloat("_FadeRate", val);
    if (waterCaptured_)
        if (engine::MeshRenderer* water = WaveMeshRenderer.get()) {
            engine::Transform& t = water->object().transform();
            const engine::Vec3 s = t.localScale();
            // x and z are read back and kept, and only y is derived: a captured 2 at val = 0.25
            // becomes 0.5. A WaterHeight that targets the same renderer reads this scale and
            // flattens its child's motion along with it.
            t.setLocalScale({s.x, defWaveAmpY * val, s.z});
        }
}

}  // namespace game
