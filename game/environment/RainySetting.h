// RainySetting — switches the scene between its rainy and its dry look each time it becomes active.
#pragma once
#include "engine/math/color.h"
#include "engine/scene/asset.h"
#include "engine/scene/behaviour.h"

namespace game {

class RainySetting : public engine::Behaviour {
public:
    // Scene data
    bool rainy = false;
    engine::Color colorWater, waterreflection, RainyColor;  // not read
    engine::MaterialAsset waterBase;                        // its "_BaseColor" goes to the log when rainy
    engine::MaterialAsset skyboxrainy, NotRainy;            // the two skies
    engine::Ref<engine::SceneObject> rainyParticles;

    static void describe(engine::TypeBuilder<RainySetting>& type);

private:
    void onEnable() override;
};

}  // namespace game
