/*
 * Holds the sky, ambient light and fog as an engine service. The sky is set by name and looked up
 * on first use, or set directly as a material; skyResolved_ tells whether sky_ is already the
 * answer, null included.
 */
#include "engine/render/environment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/material_library.h"
#include "engine/scene/engine.h"

namespace engine {

float Fog::amount(float distance) const {
    if (!enabled) return 0.f;
    // The clamps keep the exponent at or below zero: density 0.01 at distance 100 gives 1 - e^-1,
    // about 0.63.
    if (mode == FogMode::Exponential) return 1.f - std::exp(-std::max(density, 0.f) * std::max(distance, 0.f));
    // An empty or reversed range becomes a hard step at end, avoiding a division by zero.
    if (!(end > start)) return distance >= end ? 1.f : 0.f;
    return clamp01((distance - start) / (end - start));
}

Environment::Environment(Engine& engine) : engine_(engine) {
    engine_.provide<Environment>(this);
}

Environment::~Environment() {
    if (engine_.service<Environment>() == this) engine_.provide<Environment>(nullptr);
}

MaterialPtr Environment::skyMaterial() {
    if (skyResolved_) return sky_;
    // The outcome is kept even when it is the fallback, so a failed lookup is not retried until
    // the sky is set again.
    skyResolved_ = true;
    if (MaterialLibrary* library = engine_.service<MaterialLibrary>()) {
        sky_ = library->resolve({skyName_}, "environment: sky material");
    } else {
        log::error("environment: no MaterialLibrary service for sky material {}; drawing magenta", skyName_);
        sky_ = MaterialLibrary::makeFallback(skyName_);
    }
    return sky_;
}

void Environment::setSkyMaterial(const MaterialAsset& asset) {
    skyName_ = asset.name;
    sky_.reset();
    skyResolved_ = asset.name.empty();
}

void Environment::setSkyMaterial(MaterialPtr material) {
    skyName_ = material ? material->name() : std::string();
    sky_ = std::move(material);
    skyResolved_ = true;
}

}  // namespace engine
