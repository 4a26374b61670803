/*
 * Rebuilds a picture of the scene after a frame and carries over what needs history: velocity,
 * time in the band, and how long a button has been up. refresh() moves the current lists into the
 * last ones, finds the cameras, then walks the active and persistent scenes through visit() and
 * see(). The cameras must come first, because inBand() measures from the look camera. Objects are
 * matched with their earlier entry by identity, so one that is missing for a single refresh starts
 * afresh.
 */
#include "app/autopilot/scene_view.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/aiming.h"
#include "engine/kit/camera_look.h"
#include "engine/kit/spline_follower.h"
#include "engine/kit/target_marker.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/cameras.h"
#include "engine/ui/button.h"
#include "game/player/rocket.h"

namespace app::autopilot {

namespace {

constexpr float kVelocitySmoothing = 0.5f;  // weight of the newest frame

bool isTargetLayer(int32_t layer) {
    return std::find(std::begin(SceneView::kTargetLayers), std::end(SceneView::kTargetLayers), layer) !=
           std::end(SceneView::kTargetLayers);
}

// The first collider of OBJECT that is in the physics world: a shattered wreck has none left.
const engine::Collider* liveCollider(const engine::SceneObject& object) {
    // Asking for both enabled and in the world means an object whose colliders are all out of the
    // simulation drops out of the target lists.
    for (const auto& b : object.behaviours())
        if (const auto* c = dynamic_cast<const engine::Collider*>(b.get()); c && c->enabled() && c->inWorld()) return c;
    return nullptr;
}

// The collider's centre and size in the world: a bounding radius and half the smallest extent.
void measure(const engine::Collider& c, Seen& s) {
    const engine::Transform& t = c.object().transform();
    const engine::Vec3 scale = t.lossyScale();
    // A mirrored object has negative scale, which would give negative sizes without the absolute
    // values.
    const engine::Vec3 abs{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    s.centre = t.transformPoint(c.centre);
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
        // A box of size (4, 2, 6) at scale 1 has halves (2, 1, 3), so the radius is about 3.74 and
        // the core is 1.
        const engine::Vec3 half = engine::scale(box->size, abs) * 0.5f;
        s.radius = engine::length(half);
        s.core = std::min({half.x, half.y, half.z});
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
        s.radius = sphere->radius * std::max({abs.x, abs.y, abs.z});
        s.core = s.radius;
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
        const float widest = std::max({abs.x, abs.y, abs.z});
        // The larger of the two covers a capsule shorter than its own diameter. Radius 1 and
        // height 6 give a radius of 3 and a core of 1.
        s.radius = std::max<float>(capsule->radius, capsule->height * 0.5f) * widest;
        s.core = capsule->radius * widest;
    } else {
        s.radius = std::max({abs.x, abs.y, abs.z});  // a mesh: about its object's size
        s.core = 0.5f * s.radius;
    }
}

}  // namespace

void SceneView::refresh(engine::Engine& engine) {
    dt_ = engine.time().deltaTime();
    unscaledDt_ = engine.time().unscaledDeltaTime();
    // Swapping keeps the previous refresh for previous() and reuses the storage of the older
    // lists, which are then cleared.
    std::swap(hostiles_, lastHostiles_);
    std::swap(civilians_, lastCivilians_);
    std::swap(buttons_, lastButtons_);
    hostiles_.clear();
    civilians_.clear();
    buttons_.clear();
    rocketsInFlight_ = 0;

    lookCamera_ = nullptr;
    look_ = nullptr;
    if (engine::SceneObject* eye = engine.findWithTag("MainCamera")) {
        lookCamera_ = eye->getComponent<engine::Camera>();
        look_ = eye->getComponentInParent<engine::CameraLook>();
        if (!look_) look_ = engine.findObjectOfType<engine::CameraLook>();
    }
    // The facing is taken once for each new look camera, so turning to aim does not turn the
    // engagement band with it.
    if (lookCamera_ && lookCamera_ != lastLookCamera_.get()) {
        lastLookCamera_ = lookCamera_;
        spotFacing_ = headingOf(lookCamera_->transform().forward()).yaw;
    }
    const auto* cameras = engine.service<engine::Cameras>();
    const engine::Camera* view = cameras ? cameras->view() : nullptr;
    // Without a look camera, or without a known view, this is false.
    chaseView_ = lookCamera_ && view && view != lookCamera_;

    for (engine::SceneObject* root : engine.activeScene().roots()) visit(*root);
    for (engine::SceneObject* root : engine.persistentScene().roots()) visit(*root);
}

void SceneView::visit(engine::SceneObject& object) {
    // Returning here drops the whole subtree, so nothing under an inactive object or one being
    // removed is seen.
    if (!object.activeInHierarchy() || object.removing()) return;
    see(object);
    for (engine::SceneObject* child : object.children()) visit(*child);
}

void SceneView::see(engine::SceneObject& object) {
    for (const auto& b : object.behaviours()) {
        if (auto* button = dynamic_cast<engine::Button*>(b.get())) {
            if (!button->interactable || !button->isActiveAndEnabled()) continue;
            Pressable& p = buttons_.emplace_back();
            p.button = button;
            // A button found for the first time stays at 0 seconds. One that could not be pressed
            // at the last refresh has no entry there, so its time starts over.
            for (const Pressable& last : lastButtons_)
                if (last.button.get() == button) p.shownFor = last.shownFor + unscaledDt_;
        } else if (dynamic_cast<game::rocket*>(b.get()) && !b->isRemoving()) {
            ++rocketsInFlight_;
        }
    }
    if (!object.compareTag("Shatterable")) return;
    const bool hostile = isTargetLayer(object.layer());
    // An object on the civilian layer with a marker at or above it is neither hostile nor civilian
    // and goes into no list.
    if (!hostile && (object.layer() != kCivilianLayer || object.getComponentInParent<engine::TargetMarker>())) return;
    const engine::Collider* collider = liveCollider(object);
    if (!collider) return;

    std::vector<Seen>& list = hostile ? hostiles_ : civilians_;
    Seen& s = list.emplace_back();
    s.object = &object;
    measure(*collider, s);
    s.onPath = object.getComponentInParent<engine::SplineFollower>() != nullptr;
    if (const Seen* last = previous(&object, hostile ? lastHostiles_ : lastCivilians_)) {
        // A first sighting has frames 0, the next one 1, and so on.
        s.frames = last->frames + 1;
        s.inBand = last->inBand;
        s.velocity = last->velocity;
        // Frozen frames (a dialog, the pause) say nothing about how it moves.
        if (dt_ > 0.f) {
            const engine::Vec3 now = (s.centre - last->centre) / dt_;
            // When the last entry has frames 0, its velocity is only the default, so the new one
            // is taken whole. After that they blend: 10 before and 2 units in 0.1 seconds (20) now
            // give 15.
            s.velocity = last->frames > 0 ? engine::lerp(last->velocity, now, kVelocitySmoothing) : now;
        }
    }
    inBand(s);
}

void SceneView::inBand(Seen& s) const {
    if (!lookCamera_) return;
    const engine::Vec3 from = s.centre - lookCamera_->transform().position();
    // Height is left out, so an offset of (0, 50, 200) is 200 away and inside the band.
    const float flat = std::sqrt(from.x * from.x + from.z * from.z);
    const float bearing = engine::deltaAngle(spotFacing_, headingOf(from).yaw);
    // Scaled time is added, so paused frames do not count. Leaving the band stops the sum but does
    // not reset it.
    if (flat >= kBandNear && flat <= kBandFar && std::fabs(bearing) <= kBandBearing) s.inBand += dt_;
}

const Seen* SceneView::previous(const engine::SceneObject* object, const std::vector<Seen>& list) const {
    // The pointer returned points into LIST and lasts only until that list next changes.
    for (const Seen& s : list)
        if (s.object.get() == object) return &s;
    return nullptr;
}

bool SceneView::isLiveHostile(const engine::SceneObject* object) const {
    // Null is turned away first so that it cannot match an entry whose reference holds null. The
    // answer is as of the last refresh().
    return object && previous(object, hostiles_);
}

}  // namespace app::autopilot
