/*
 * Each activation sets one of two skies and, for rain, also logs the water's base colour and
 * switches the particles on. The services are looked up every time and tested separately, so a
 * missing one costs only its own step. The rainy flag is read at that moment, so a later change
 * shows only at the next activation.
 */
#include "game/environment/RainySetting.h"

#include "engine/core/log.h"
#include "engine/render/environment.h"
#include "engine/render/material_library.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void RainySetting::describe(engine::TypeBuilder<RainySetting>& type) {
    type.field("rainy", &RainySetting::rainy)
        .field("colorWater", &RainySetting::colorWater)
        .field("waterreflection", &RainySetting::waterreflection)
        .field("RainyColor", &RainySetting::RainyColor)
        .field("waterBase", &RainySetting::waterBase)
        .field("skyboxrainy", &RainySetting::skyboxrainy)
        .field("NotRainy", &RainySetting::NotRainy)
        .field("rainyParticles", &RainySetting::rainyParticles);
}

// Dry weather leaves the rain particles as they are: only the rainy look switches them on.
void RainySetting::onEnable() {
    engine::Environment* sky = engine().service<engine::Environment>();
    if (!sky) checked::reportLacking(*this, "Environment service for the sky");
    if (!rainy) {
        if (sky) sky->setSkyMaterial(NotRainy);
        return;
    }
    if (sky) sky->setSkyMaterial(skyboxrainy);
    if (auto* library = engine().service<engine::MaterialLibrary>()) {
        // The material is only read here, and the colour goes no further than the log line.
        const engine::Color c =
            library->resolve(waterBase, checked::who(*this) + ": waterBase")->getColor("_BaseColor");
        engine::log::info("{}: waterBase _BaseColor ({}, {}, {}, {})", checked::who(*this), c.r, c.g, c.b, c.a);
    } else {
        checked::reportLacking(*this, "MaterialLibrary service for waterBase");
    }
    // This depends on neither service, so the particles come on even when the sky could not be
    // set.
    if (engine::SceneObject* particles = checked::live(rainyParticles, *this)) particles->setActive(true);
}

}  // namespace game
