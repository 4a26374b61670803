// A scene's sky, ambient light and fog as scene data: written to the Environment service each time it
// becomes active (scene files have no other place for them).
#pragma once
#include "engine/math/color.h"
#include "engine/render/environment.h"
#include "engine/scene/behaviour.h"

namespace engine {

class EnvironmentSettings : public Behaviour {
public:
    // Scene data
    MaterialAsset skyMaterial;                          // empty: no sky
    Color ambientColour{0.2f, 0.2f, 0.22f, 1.f};        // from the sky, on upward faces
    Color ambientGroundColour{0.2f, 0.2f, 0.22f, 1.f};  // from the ground, on downward faces
    bool fog = false;
    Color fogColour{0.5f, 0.5f, 0.5f, 1.f};
    FogMode fogMode = FogMode::Linear;
    float fogStart = 300.f;
    float fogEnd = 1000.f;
    float fogDensity = 0.01f;

    /// Writes these settings to the Environment service (logged when there is none).
    void apply();

    /// The fields and methods scene files and calls by name see.

    static void describe(TypeBuilder<EnvironmentSettings>& type);

private:
    void onEnable() override { apply(); }
};

}  // namespace engine
