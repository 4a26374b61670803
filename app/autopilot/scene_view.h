// What the player sees after a frame: the look camera and whether the chase camera has the view, the targets
// (Shatterable colliders on the target layers) and the civilians (Shatterable on layer 0 without a marker) with
// where they are, how they move and how big they are, the player's rockets in the air, and the on-screen buttons
// that can be pressed. Refreshed between frames; its lists keep their memory from one refresh to the next.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/scene/engine.h"

namespace engine {
class Button;
class Camera;
class CameraLook;
}  // namespace engine

namespace app::autopilot {

/// A target or a civilian as seen this frame.
struct Seen {
    engine::Ref<engine::SceneObject> object;  // the collider's object
    engine::Vec3 centre;                      // of its collider, in the world
    engine::Vec3 velocity;                    // smoothed over the last frames, units per second of game time
    float radius = 1.f;                       // of a sphere around its collider
    float core = 0.5f;                        // half its smallest extent: how far from the centre an aim stays on it
    bool onPath = false;                      // moves on a path follower, so an aimed shot holds it still
    float inBand = 0.f;                       // seconds spent in the engagement band so far
    int32_t frames = 0;                       // refreshes it has been seen in
};

/// An on-screen button that can be pressed, and for how long it has been up.
struct Pressable {
    engine::Ref<engine::Button> button;
    float shownFor = 0.f;  // unscaled seconds
};

class SceneView {
public:
    /// The layers whose Shatterable colliders are hostile targets.
    static constexpr int32_t kTargetLayers[] = {17, 20};
    /// The layer of civilian colliders.
    static constexpr int32_t kCivilianLayer = 0;
    /// The engagement band: horizontal distance from the firing spot and bearing either side of its facing.
    static constexpr float kBandNear = 150.f, kBandFar = 400.f, kBandBearing = 70.f;

    /// Looks at ENGINE's scenes as they are after the frame just run.
    void refresh(engine::Engine& engine);

    /// The camera tagged "MainCamera", or null outside a level.
    engine::Camera* lookCamera() const { return lookCamera_; }
    /// The look component that turns it, or null.
    engine::CameraLook* look() const { return look_; }
    /// True while another camera (the rocket's chase camera) has the view.
    bool chaseView() const { return chaseView_; }
    /// The live hostile targets, in scene order.
    std::span<const Seen> hostiles() const { return hostiles_; }
    /// The live civilians, in scene order.
    std::span<const Seen> civilians() const { return civilians_; }
    /// The player's rockets in the air.
    int32_t rocketsInFlight() const { return rocketsInFlight_; }
    /// Every button that is up and can be pressed, in scene order.
    std::span<const Pressable> buttons() const { return buttons_; }
    /// The facing of the firing spot when the look camera was first seen (degrees, as a heading).
    float spotFacing() const { return spotFacing_; }

    /// True when a hostile collider's object is OBJECT (it is still live).
    bool isLiveHostile(const engine::SceneObject* object) const;

private:
    void visit(engine::SceneObject& object);
    void see(engine::SceneObject& object);
    void inBand(Seen& s) const;
    const Seen* previous(const engine::SceneObject* object, const std::vector<Seen>& list) const;

    engine::Camera* lookCamera_ = nullptr;
    engine::CameraLook* look_ = nullptr;
    engine::Ref<engine::Camera> lastLookCamera_;
    bool chaseView_ = false;
    float spotFacing_ = 0.f;
    float dt_ = 0.f;          // scaled time of the frame just run
    float unscaledDt_ = 0.f;  // its unscaled time
    int32_t rocketsInFlight_ = 0;
    std::vector<Seen> hostiles_, civilians_, lastHostiles_, lastCivilians_;
    std::vector<Pressable> buttons_, lastButtons_;
};

}  // namespace app::autopilot
