// Variations — dresses a level scene: keeps one of its environment sets, and picks the sky, the light colour
// and (for the second sky) the rain.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/light.h"
#include "engine/scene/asset.h"
#include "engine/scene/behaviour.h"

namespace game {

class Variations : public engine::Behaviour {
public:
    // Scene data
    std::vector<engine::MaterialAsset> materials;  // the skies to choose from
    std::vector<engine::Color> color;              // light colour of each sky
    int32_t currentSkybox = 0;
    engine::Ref<engine::Light> directionalLight;
    engine::Ref<engine::SceneObject> rain;  // switched on for sky 1
    bool lightoff = false;                  // leave the light colour alone
    bool envLevel = false;                  // switch env[levelNum] on, not only the others off
    std::vector<engine::Ref<engine::SceneObject>> env;
    int32_t levelNum = 0;

    static void describe(engine::TypeBuilder<Variations>& type);

private:
    void onCreate() override;
    void onStart() override;
};

}  // namespace game
