// Lightflicker — makes the light on its object flicker along a noise curve between two intensities; each light
// starts at its own place in the noise, so neighbouring lights flicker independently.
#pragma once
#include "engine/render/light.h"
#include "engine/scene/behaviour.h"

namespace game {

class Lightflicker : public engine::Behaviour {
public:
    // Scene data
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;

    static void describe(engine::TypeBuilder<Lightflicker>& type);

private:
    void onStart() override;
    void onFrame() override;

    engine::Ref<engine::Light> mylight;
    float randomintensity = 0.f;  // this light's offset into the noise field
};

}  // namespace game
