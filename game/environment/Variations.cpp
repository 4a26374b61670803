#include "game/environment/Variations.h"

#include "engine/render/environment.h"
#include "engine/scene/engine.h"
#include "game/environment/environment_checks.h"

namespace game {

void Variations::describe(engine::TypeBuilder<Variations>& type) {
    type.field("materials", &Variations::materials)
        .field("color", &Variations::color)
        .field("currentSkybox", &Variations::currentSkybox)
        .field("directionalLight", &Variations::directionalLight)
        .field("rain", &Variations::rain)
        .field("lightoff", &Variations::lightoff)
        .field("envLevel", &Variations::envLevel)
        .field("env", &Variations::env)
        .field("levelNum", &Variations::levelNum);
}

void Variations::onCreate() {
    for (size_t i = 0; i < env.size(); ++i) {
        if (static_cast<int64_t>(i) == levelNum) continue;
        if (engine::SceneObject* set = environment::liveAt(env, static_cast<int64_t>(i), *this, "env"))
            set->setActive(false);
    }
    if (envLevel)
        if (engine::SceneObject* kept = environment::liveAt(env, levelNum, *this, "env")) kept->setActive(true);
}

void Variations::onStart() {
    if (!lightoff)
        if (const engine::Color* c = environment::at(color, currentSkybox, *this, "color"))
            if (engine::Light* light = environment::live(directionalLight, *this, "directionalLight"))
                light->colour = *c;
    if (const engine::MaterialAsset* sky = environment::at(materials, currentSkybox, *this, "materials")) {
        if (auto* environmentService = engine().service<engine::Environment>())
            environmentService->setSkyMaterial(*sky);
        else
            environment::reportMissing(*this, "Environment service for the sky");
    }
    if (currentSkybox == 1)
        if (engine::SceneObject* r = environment::live(rain, *this, "rain")) r->setActive(true);
}

}  // namespace game
