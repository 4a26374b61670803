// A camera: a perspective view from its object along +z. The enabled camera of highest priority on an active
// object is the view (the Cameras service answers which); the others draw in priority order beneath it.
#pragma once
#include <cstdint>

#include "engine/math/color.h"
#include "engine/scene/behaviour.h"

namespace engine {

/// What a camera clears before it draws: to the sky, to its clear colour, only depth (an overlay), or nothing.
enum class CameraClear { Sky, Colour, Depth, Nothing };

/// A ray into the scene from a screen point.
struct ScreenRay {
    Vec3 origin;
    Vec3 direction;  // unit length
    /// The point DISTANCE along the ray.
    Vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    /// A camera that draws after every camera made before it at the same priority.
    Camera();

    // Scene data
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.f;
    float priority = 0.f;  // higher draws later; the highest is the view
    CameraClear clearMode = CameraClear::Sky;
    Color clearColour{0.19f, 0.3f, 0.47f, 1.f};
    int32_t cullingMask = -1;               // one bit per layer drawn
    Vec4 viewportRect{0.f, 0.f, 1.f, 1.f};  // x, y, width, height of the part of the screen it draws to, 0..1

    /// Width over height of the part of the screen it draws to.
    float aspect() const;
    /// Its viewport rectangle in pixels (x, y from the bottom left, width, height), limited to the screen.
    Vec4 pixelRect() const;
    /// The screen size in pixels (the Cameras service's, or 1280×720 without one).
    Vec2 screenSize() const;
    /// WORLD in viewport units: x, y in 0..1 across its viewport from the bottom left when visible, z the
    /// distance along the view.
    Vec3 worldToViewportPoint(Vec3 world) const;
    /// WORLD in screen pixels from the bottom left, z the distance along the view (negative behind the camera).
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// The ray from the near plane through SCREEN (pixels from the bottom left).
    ScreenRay screenPointToRay(Vec2 screen) const;
    /// True when LAYER is one this camera draws.
    bool drawsLayer(int32_t layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(cullingMask) >> layer) & 1u) != 0;
    }
    /// Grows with every camera made; the later camera wins a priority tie.
    uint64_t creationSequence() const { return sequence_; }

    /// The fields and methods scene files and calls by name see.

    static void describe(TypeBuilder<Camera>& type);

    /// The field of view it draws with: fieldOfView when usable, else 60 (logged once per bad value).
    float usableFieldOfView() const;

private:
    void onEnable() override;
    void onDisable() override;

    uint64_t sequence_;
    mutable float reportedFov_ = 0.f;  // the bad value last logged, so a bad field logs once
    mutable bool fovReported_ = false;
};

}  // namespace engine
