// The scene's look around the objects: the sky material, the ambient light and the fog. Scenes set it with an
// EnvironmentSettings component; game code reads and changes it here.
#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/render/material.h"

namespace engine {

class Engine;

/// How fog thickens with distance: linearly from start to end, or exponentially by density.
enum class FogMode { Linear, Exponential };

/// Fog: objects fade into its colour with their distance from the camera.
struct Fog {
    bool enabled = false;
    Color colour{0.5f, 0.5f, 0.5f, 1.f};
    FogMode mode = FogMode::Linear;
    float start = 300.f;    // linear: no fog nearer than this
    float end = 1000.f;     // linear: only fog beyond this
    float density = 0.01f;  // exponential: the share of light lost per unit

    /// How much of a point DISTANCE away is fog (0 none, 1 all); 0 when the fog is off.
    float amount(float distance) const;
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

    /// The light that comes from everywhere, as it falls from the sky onto upward faces.
    Color ambientColour() const { return ambient_; }
    /// Sets the ambient colour.
    void setAmbientColour(Color c) { ambient_ = c; }
    /// The ambient light thrown back by the ground onto downward faces (sides get a blend of the two).
    Color ambientGroundColour() const { return ambientGround_; }
    /// Sets the ground's ambient colour.
    void setAmbientGroundColour(Color c) { ambientGround_ = c; }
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
    Color ambientGround_{0.2f, 0.2f, 0.22f, 1.f};
    Fog fog_;
};

}  // namespace engine
