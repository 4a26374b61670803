/*
 * Works in two stages: creation settles which environment sets are active, then start applies the
 * sky, light colour and rain. The stages use separate indices, levelNum for the sets and
 * currentSkybox for the looks, so either can change without the other.
 */
#include "game/environment/Variations.h"

#include "engine/render/environment.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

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
        // With three sets and levelNum 1, sets 0 and 2 go off and set 1 stays as the scene has it.
        // A levelNum outside the list matches no entry, so all the sets go off.
        if (static_cast<int64_t>(i) == levelNum) continue;
        if (engine::SceneObject* set = checked::liveAt(env, static_cast<int64_t>(i), *this)) set->setActive(false);
    }
    if (envLevel)
        if (engine::SceneObject* kept = checked::liveAt(env, levelNum, *this)) kept->setActive(true);
}

void Variations::onStart() {
    if (!lightoff)
        if (const engine::Color* c = checked::at(color, currentSkybox, *this))
            if (engine::Light* light = checked::live(directionalLight, *this)) light->colour = *c;
    if (const engine::MaterialAsset* sky = checked::at(materials, currentSkybox, *this)) {
        if (auto* environmentService = engine().service<engine::Environment>())
            environmentService->setSkyMaterial(*sky);
        else
            checked::reportLacking(*this, "Environment service for the sky");
    }
    // Other skies leave the rain object in its scene state; nothing here switches it off.
    if (currentSkybox == 1)
        if (engine::SceneObject* r = checked::live(rain, *this)) r->setActive(true);
}

}  // namespace game
