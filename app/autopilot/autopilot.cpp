#include "app/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "app/autopilot/aiming.h"
#include "engine/core/log.h"
#include "engine/kit/camera_look.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"

namespace app::autopilot {

namespace {

constexpr float kAimedDelay = 0.5f;    // an aimed rocket holds back until the chase camera lets it go
constexpr float kPlainOverrun = 0.9f;  // seconds a plain rocket flies on through what it hits
constexpr float kLookAhead = 450.f;    // an aimed shot further than this may fly plain: its look-ahead falls short
constexpr float kFirstSpeed = 300.f;   // the rocket's average speed until a hit has shown it
constexpr float kStickiness = 15.f;    // degrees another target must be better by to be taken instead
constexpr float kBandWeight = 2.f;     // degrees of preference per second a target has spent in the band
constexpr float kBandCap = 30.f;       // seconds in the band that still count
constexpr float kBlocked = 1000.f;     // a target behind a civilian comes last
constexpr float kZoomWithin = 12.f;    // degrees from the aim at which the aim button is held
constexpr float kPressGap = 0.5f;      // seconds between two button presses
constexpr float kOnCore = 0.6f;        // how much of a target's smallest half extent the aim may stray
constexpr uint32_t kRayMask = ~engine::layerBit(16);  // rockets look past the player's own layer

// What a player presses in a level, in the revive offer and in the menus, most urgent first.
constexpr const char* kLevelButtons[] = {"StartGame"};
constexpr const char* kReviveButtons[] = {"Revive"};
constexpr const char* kMenuButtons[] = {"Accept", "Play", "NextScene", "LevelSelection", "Next_Level"};

bool calls(const engine::Button& button, const char* method) {
    for (const engine::UiCall& call : button.onClick)
        if (call.method == method) return true;
    return false;
}

}  // namespace

Autopilot::Autopilot(engine::Engine& engine, Controls& controls, const PilotSettings& settings)
    : engine_(engine), controls_(controls), settings_(settings), rocketSpeed_(kFirstSpeed) {}

void Autopilot::step() {
    view_.refresh(engine_);
    sincePress_ += engine_.time().unscaledDeltaTime();
    learn();
    if (pressButton()) {
        standDown();
        return;
    }
    // A dialog holding time still, or the chase camera's view: nothing to aim at until play goes on.
    if (!view_.lookCamera() || !view_.look() || view_.chaseView() || engine_.time().timeScale() <= 0.f) {
        standDown();
        return;
    }
    engage();
}

bool Autopilot::pressButton() {
    if (sincePress_ < kPressGap) return false;
    auto tryList = [&](std::span<const char* const> methods) {
        for (const char* method : methods)
            for (const Pressable& p : view_.buttons()) {
                engine::Button* button = p.button.get();
                if (!button || p.shownFor < settings_.readTime || !calls(*button, method)) continue;
                if (!controls_.click(*button)) continue;
                engine::log::debug("autopilot: pressed {} ({})", button->object().path(), method);
                sincePress_ = 0.f;
                return true;
            }
        return false;
    };
    if (tryList(kLevelButtons)) return true;
    if (settings_.acceptRevive && tryList(kReviveButtons)) return true;
    return settings_.menus && tryList(kMenuButtons);
}

void Autopilot::standDown() {
    controls_.hold("Aim", false);
    aimHeld_ = 0.f;
}

void Autopilot::engage() {
    const engine::Transform& eyeAt = view_.lookCamera()->transform();
    const engine::Vec3 eye = eyeAt.position();
    const engine::Vec3 forward = eyeAt.forward();
    const Seen* target = chooseTarget(eye, forward);
    if (!target) {
        target_ = {};
        standDown();
        return;
    }
    target_ = target->object;
    const engine::Vec3 point = aimPoint(*target, eye);
    const float distance = engine::distance(eye, point);
    const float offAim = engine::angle(forward, point - eye);

    if (offAim <= kZoomWithin) {
        controls_.hold("Aim", true);
        aimHeld_ += engine_.time().unscaledDeltaTime();
    } else {
        standDown();
    }

    const float tolerance = std::atan2(kOnCore * target->core, distance) * engine::kRad2Deg;
    float hit = 0.f;
    if (aimHeld_ >= settings_.zoomTime && view_.rocketsInFlight() == 0 && offAim <= tolerance &&
        onTarget(eye, forward, hit)) {
        const bool aimed = hit <= kLookAhead;
        const float length = hit + (aimed ? target->radius : kPlainOverrun * rocketSpeed_);
        const bool blocked = lineBlocked(eye, forward, length, aimed);
        if (blocked != holding_)
            engine::log::debug("autopilot: {} at {}", blocked ? "holding fire for a civilian" : "line clear",
                               target->object->path());
        holding_ = blocked;
        if (!blocked) {
            // No look this frame: the rocket leaves along the aim just checked.
            controls_.tap("Fire1");
            shotAt_ = target->object;
            shotTime_ = engine_.time().time();
            shotDistance_ = hit;
            return;
        }
    }
    turnToward(eye, forward, point);
}

const Seen* Autopilot::chooseTarget(engine::Vec3 eye, engine::Vec3 forward) const {
    const engine::CameraLook* look = view_.look();
    const Seen* best = nullptr;
    float bestScore = 0.f;
    for (const Seen& h : view_.hostiles()) {
        const engine::Vec3 to = h.centre - eye;
        const float distance = engine::length(to);
        const float pitch = headingOf(to).pitch;
        if (distance > settings_.range || distance < 1.f || pitch < look->minPitch || pitch > look->maxPitch) continue;
        float score = engine::angle(forward, to) - kBandWeight * std::min(h.inBand, kBandCap);
        if (h.object.get() == target_.get()) score -= kStickiness;
        if (lineBlocked(eye, to / distance, distance, true) || hidden(eye, to / distance, h)) score += kBlocked;
        if (!best || score < bestScore) {
            best = &h;
            bestScore = score;
        }
    }
    return best;
}

bool Autopilot::lineBlocked(engine::Vec3 eye, engine::Vec3 direction, float length, bool aimed) const {
    LineOfFire line{eye, direction, length, rocketSpeed_, aimed ? kAimedDelay : 0.f};
    for (const Seen& c : view_.civilians()) {
        const Obstacle o{c.centre, c.velocity, c.radius, aimed && c.onPath};
        if (blocksLine(line, o, settings_.civilianMargin)) return true;
    }
    return false;
}

// Something on a path stands still once an aimed shot is away; anything else is led, as far as the aim
// stays on it (the look-ahead must meet it for the shot to be aimed).
engine::Vec3 Autopilot::aimPoint(const Seen& target, engine::Vec3 eye) const {
    if (target.onPath) return target.centre;
    engine::Vec3 lead = leadPoint(eye, target.centre, target.velocity, rocketSpeed_, kAimedDelay) - target.centre;
    const float most = kOnCore * target.core;
    if (engine::length(lead) > most) lead = engine::normalized(lead) * most;
    return target.centre + lead;
}

// Something that is not a target stands between the eye and it (a wall, a hill, a civilian).
bool Autopilot::hidden(engine::Vec3 eye, engine::Vec3 direction, const Seen& target) const {
    auto* world = engine_.service<engine::PhysicsWorld>();
    engine::RaycastHit hit;
    if (!world || !world->raycast(eye, direction, settings_.range + target.radius, hit, kRayMask)) return false;
    return !view_.isLiveHostile(hit.object.get());
}

bool Autopilot::onTarget(engine::Vec3 eye, engine::Vec3 forward, float& hitDistance) const {
    auto* world = engine_.service<engine::PhysicsWorld>();
    engine::RaycastHit hit;
    if (!world || !world->raycast(eye, forward, settings_.range + 50.f, hit, kRayMask)) return false;
    hitDistance = hit.distance;
    return view_.isLiveHostile(hit.object.get());
}

void Autopilot::turnToward(engine::Vec3 eye, engine::Vec3 forward, engine::Vec3 point) {
    const engine::CameraLook* look = view_.look();
    const Heading want = headingOf(point - eye);
    const Heading have = headingOf(forward);
    float yaw = engine::deltaAngle(have.yaw, want.yaw);
    float pitch = want.pitch - have.pitch;
    const float most = settings_.turnRate * engine_.time().unscaledDeltaTime();
    const float size = std::sqrt(yaw * yaw + pitch * pitch);
    if (size > most && size > 0.f) {
        yaw *= most / size;
        pitch *= most / size;
    }
    if (look->sensitivityX != 0.f) controls_.look(look->horizontalAxis, yaw / look->sensitivityX);
    if (look->sensitivityY != 0.f)
        controls_.look(look->verticalAxis, pitch / look->sensitivityY * (look->invertY ? -1.f : 1.f));
}

// A hit shows how fast the rocket really travels, chase camera and slow motion included.
void Autopilot::learn() {
    const int32_t inFlight = view_.rocketsInFlight();
    const double now = engine_.time().time();
    if (shotAt_ && lastInFlight_ == 0 && inFlight > 0)
        engine::log::debug("autopilot: rocket away at {}, {:.0f} units", shotAt_->path(), shotDistance_);
    if (shotAt_ && !view_.isLiveHostile(shotAt_.get()) && lastInFlight_ + inFlight > 0) {
        const double flight = now - shotTime_;
        if (flight > 0.05 && flight < 8.0)
            rocketSpeed_ =
                std::clamp(0.5f * rocketSpeed_ + 0.5f * shotDistance_ / static_cast<float>(flight), 50.f, 3000.f);
        engine::log::debug("autopilot: a hit after {:.2f} s; rockets average {:.0f} u/s", flight, rocketSpeed_);
        shotAt_ = {};
    } else if (shotAt_ && lastInFlight_ > 0 && inFlight == 0) {
        shotAt_ = {};  // a miss teaches nothing
    }
    lastInFlight_ = inFlight;
}

}  // namespace app::autopilot
