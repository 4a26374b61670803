// The autopilot: a player that never tires. Between two frames it looks at the scene as a player sees it and
// decides the next frame's input: it presses the dialog buttons a person would press (the objective's start,
// the revive offer when asked to, and in a flow run the menus and the next level), waits while the chase camera
// has the view, picks the next hostile target, turns the view toward it no faster than a thumb could, zooms and
// fires only when the aim is on a target and no civilian is near the line of fire. It acts only through the
// touch controls and the buttons' own click; no behaviour of the game knows it.
#pragma once
#include <cstdint>

#include "app/autopilot/controls.h"
#include "app/autopilot/scene_view.h"
#include "engine/scene/engine.h"

namespace app::autopilot {

struct PilotSettings {
    bool acceptRevive = false;    // press the revive offer's button instead of letting it run out
    bool menus = false;           // press through the menus and on to the next level (a flow run)
    float turnRate = 150.f;       // degrees per second of unscaled time, as a thumb could swipe
    float range = 450.f;          // the furthest target it shoots at, slant distance
    float civilianMargin = 12.f;  // room kept between the line of fire and a civilian's outline
    float readTime = 0.3f;        // seconds a button is up before it is pressed
    float zoomTime = 0.3f;        // seconds the aim is held before a shot
};

class Autopilot {
public:
    Autopilot(engine::Engine& engine, Controls& controls, const PilotSettings& settings);

    /// Looks at the frame just run and writes the next frame's input.
    void step();

    /// The average rocket speed it leads with: learnt from its own hits (units per second of game time).
    float rocketSpeed() const { return rocketSpeed_; }
    /// What it saw last.
    const SceneView& view() const { return view_; }

private:
    bool pressButton();
    void engage();
    const Seen* chooseTarget(engine::Vec3 eye, engine::Vec3 forward) const;
    bool lineBlocked(engine::Vec3 eye, engine::Vec3 direction, float length, bool aimed) const;
    engine::Vec3 aimPoint(const Seen& target, engine::Vec3 eye) const;
    void turnToward(engine::Vec3 eye, engine::Vec3 forward, engine::Vec3 point);
    bool hidden(engine::Vec3 eye, engine::Vec3 direction, const Seen& target) const;
    bool onTarget(engine::Vec3 eye, engine::Vec3 forward, float& hitDistance) const;
    void learn();
    void standDown();

    engine::Engine& engine_;
    Controls& controls_;
    PilotSettings settings_;
    SceneView view_;
    engine::Ref<engine::SceneObject> target_;
    float aimHeld_ = 0.f;      // seconds the aim has been held
    bool holding_ = false;     // on target, but a civilian is too near the line of fire
    float sincePress_ = 1e9f;  // seconds since the last button press
    int32_t lastInFlight_ = 0;
    engine::Ref<engine::SceneObject> shotAt_;  // the target of the rocket in the air
    double shotTime_ = 0.0;
    float shotDistance_ = 0.f;
    float rocketSpeed_;
};

}  // namespace app::autopilot
