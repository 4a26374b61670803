// The scene's look around the objects: the sky material, the ambient light and the fog. Scenes set it with an
// EnvironmentSettings component; game code reads and changes it here.
#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/render/material.h"

namespace engine {

class Engine;

/// Exponential fog.
struct Fog {
    bool enabled = false;
    Color colour{0.5f, 0.5f, 0.5f, 1.f};
    float density = 0.01f;
};

class Environment {
public:
    /// Becomes ENGINE's Environment service; it must not outlive ENGINE.
    explicit Environment(Engine& engine);
    /// Withdraws the service.
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    /// The sky material: the library's shared instance (or the one set), null when the scene has no sky.
    MaterialPtr skyMaterial();
    /// The name the sky was set by.
    const std::string& skyMaterialName() const { return skyName_; }
    /// Sets the sky to the shared material ASSET names (resolved on next use); an empty name means no sky.
    void setSkyMaterial(const MaterialAsset& asset);
    /// Sets the sky to MATERIAL itself; null means no sky.
    void setSkyMaterial(MaterialPtr material);

    /// The colour of the light that comes from everywhere.
    Color ambientColour() const { return ambient_; }
    /// Sets the ambient colour.
    void setAmbientColour(Color c) { ambient_ = c; }
    /// The fog.
    const Fog& fog() const { return fog_; }
    /// Sets the fog.
    void setFog(const Fog& fog) { fog_ = fog; }

private:
    Engine& engine_;
    std::string skyName_;
    MaterialPtr sky_;
    bool skyResolved_ = true;
    Color ambient_{0.2f, 0.2f, 0.22f, 1.f};
    Fog fog_;
};

}  // namespace engine
