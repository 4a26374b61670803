// A light: directional (the sun), point or spot, with colour and intensity; the desktop lights the scene with it.
#pragma once
#include "engine/math/color.h"
#include "engine/scene/behaviour.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Behaviour {
public:
    // Scene data
    LightType lightType = LightType::Directional;  // "lightType" ("type" names the component in scene files)
    Color colour = Color::white();
    float intensity = 1.f;
    float range = 10.f;      // point and spot lights
    float spotAngle = 30.f;  // full cone angle of a spot light, degrees
    bool castShadows = false;

    /// Colour times intensity: what the light adds.
    Color radiance() const { return Color{colour.r * intensity, colour.g * intensity, colour.b * intensity, colour.a}; }

    /// The fields and methods scene files and calls by name see.

    static void describe(TypeBuilder<Light>& type);
};

}  // namespace engine
