// An on-screen marker over a target: where the view camera shows its object, or that it is off screen. The
// desktop draws the sprite (or a square of the colour) at that point while the marker is enabled.
#pragma once
#include "engine/math/color.h"
#include "engine/scene/behaviour.h"

namespace engine {

class TargetMarker : public Behaviour {
public:
    // Scene data
    Color colour = Color::red();
    float size = 32.f;  // pixels
    SpriteAsset sprite;
    Vec3 offset{};  // world offset from the object's position, e.g. above a vehicle

    /// The marked point in pixels from the bottom left of the screen, z its distance in front of the view
    /// camera (negative behind); (0, 0, −1) when there is no view camera.
    Vec3 screenPosition() const;
    /// True when the marked point is behind the view camera or outside the screen, or there is no view.
    bool offScreen() const;
    /// True when the desktop should draw it: enabled, on an active object, and on screen.
    bool visible() const { return isActiveAndEnabled() && !offScreen(); }

    /// The fields and methods scene files and calls by name see.

    static void describe(TypeBuilder<TargetMarker>& type);

private:
    void onEnable() override;
};

}  // namespace engine
