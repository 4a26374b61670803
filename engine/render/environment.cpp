#include "engine/render/environment.h"

#include "engine/core/log.h"
#include "engine/render/material_library.h"
#include "engine/scene/engine.h"

namespace engine {

Environment::Environment(Engine& engine) : engine_(engine) {
    engine_.provide<Environment>(this);
}

Environment::~Environment() {
    if (engine_.service<Environment>() == this) engine_.provide<Environment>(nullptr);
}

MaterialPtr Environment::skyMaterial() {
    if (skyResolved_) return sky_;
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
