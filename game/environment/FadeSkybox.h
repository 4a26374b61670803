// FadeSkybox — cycles the sky between its two looks: five seconds one way, five seconds back.
#pragma once
#include "engine/render/material.h"
#include "engine/scene/behaviour.h"

namespace game {

class FadeSkybox : public engine::Behaviour {
public:
    engine::MaterialAsset skyBoxMat;  // the scene's sky material, taken at start (by name: the scene data's view)
    float timer = 0.f;

    static void describe(engine::TypeBuilder<FadeSkybox>& type);

private:
    void onStart() override;
    void onFrame() override;

    engine::MaterialPtr sky_;  // the material skyBoxMat names, as the environment holds it
};

}  // namespace game
