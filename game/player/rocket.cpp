/*
 * Drives one fired rocket from launch to removal. The start step casts a ray ahead and settles
 * noslowmo, on which the later steps branch: a plain shot gets its high force and reload state at
 * once, while a cinematic one freezes the targets and re-casts the ray each frame until the hit
 * point is near enough for slow motion and the detached camera. Contact, lifetime and the bound
 * DestroyObj all end in cleanUpRoutine, which resets the player's chase state and destroys camera
 * and rocket. gothit and ending keep slow motion from returning once an end has begun.
 */
#include "game/player/rocket.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/kit/mesh_shatter.h"
#include "engine/physics/contact.h"
#include "engine/platform/progress.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/player/RPG.h"
#include "game/player/TransformForward.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/targets/JetHit.h"
#include "game/targets/TankAi.h"

namespace game {
namespace {

// Hides every mesh on O; false when it has none.
bool hideMeshes(engine::SceneObject& o) {
    bool any = false;
    for (auto* mesh : o.getComponents<engine::MeshRenderer>()) {
        mesh->setEnabled(false);
        any = true;
    }
    return any;
}

}  // namespace

void rocket::describe(engine::TypeBuilder<rocket>& type) {
    type.field("speed", &rocket::speed)
        .field("explosion", &rocket::explosion)
        .field("slowdistance", &rocket::slowdistance)
        .field("layerMask", &rocket::layerMask)
        .field("gothit", &rocket::gothit)
        .field("once", &rocket::once)
        .field("noslowmo", &rocket::noslowmo)
        .field("cam", &rocket::cam)
        .field("came2", &rocket::came2)
        .field("timeToStop", &rocket::timeToStop)
        .field("multiple", &rocket::multiple)
        .field("rocket1", &rocket::rocket1)
        .field("distance", &rocket::distance)
        .field("haveit", &rocket::haveit)
        .field("timescale", &rocket::timescale)
        .field("start", &rocket::start)
        .field("moveTowards", &rocket::moveTowards)
        .field("lifetime", &rocket::lifetime)
        .method("DestroyObj", &rocket::DestroyObj)
        .method("Play", &rocket::Play);
}

void rocket::onCreate() {
    playercontrollers = engine().findObjectOfType<playercontroller>();
    selector = engine().findObjectOfType<weaponselector>();
}

// ---- Launch ----

void rocket::onStart() {
    layerMask = ~layerMask;  // every layer but the one the scene named
    if (object().children().empty())
        checked::reportEmpty(*this, cam);
    else
        cam = object().children().front();
    rb = getComponent<engine::Rigidbody>();
    if (!rb) checked::reportMissing(*this, "rb", "Rigidbody on the rocket");

    playercontroller* pc = playercontrollers.get();
    // The cinematic shot needs both a tagged object on the ray and the player's zoom. A tagged
    // object without zoom forces the plain shot; an empty ray leaves noslowmo as it was, true by
    // default.
    if (lookAhead() && hit.object && (hit.object->compareTag("plane") || hit.object->compareTag("Shatterable"))) {
        if (pc && pc->zoom) {
            pc->actionCamera = true;
            checked::setShown(pc->lookTrackPad, false, *pc);
            noslowmo = false;
        } else {
            noslowmo = true;
        }
    }

    if (noslowmo) {
        // A plain shot settles the reload state at launch; a cinematic one leaves it to
        // cleanUpRoutine, so the two paths never both do it.
        showReloadState();
        speed = 700.f;
        if (engine::SceneObject* camera = cam.get()) camera->setActive(false);
        if (multiple)
            for (size_t i = 0; i < rocket1.size(); ++i) setSmallRocketSpeed(i, 0.2f);
    } else {
        // This zeroes only the force. The body is not halted here, and onFrame goes on adding
        // whatever speed holds, so raising the field again restores thrust.
        startRoutine(stopRoutine());
        if (pc) pc->Pause();
        if (multiple)
            for (size_t i = 0; i < rocket1.size(); ++i) setSmallRocketSpeed(i, 0.f);
    }
    // A rocket that touches nothing must not fly, and hold the chase camera and the targets, for ever.
    if (lifetime > 0.f) startRoutine(lifetimeRoutine());
}

// Writes hit only on success, so after a miss the last point found stays available to the camera
// turn in onFrame.
bool rocket::lookAhead() {
    auto* world = engine().service<engine::PhysicsWorld>();
    if (!world) {
        checked::reportMissing(*this, distance, "physics world for the look-ahead ray");
        return false;
    }
    engine::RaycastHit found;
    if (!world->raycast(transform().position(), transform().forward(), distance, found,
                        static_cast<uint32_t>(layerMask)))
        return false;
    hit = found;
    return true;
}

// The active launcher either shows the reload bar or lets the controls back at once.
void rocket::showReloadState() {
    playercontroller* pc = checked::live(playercontrollers, *this, "playercontrollers");
    if (!pc) return;
    const int32_t gun = engine::progress().get("SelectedGun");
    weaponselector* sel = checked::live(selector, *this, "weaponselector");
    engine::SceneObject* weapon = sel ? checked::liveAt(sel->Weapons, gun, *this, "Weapons") : nullptr;
    RPG* launcher = weapon ? weapon->getComponent<RPG>() : nullptr;
    if (weapon && !launcher) checked::reportMissing(*this, "Weapons", "RPG on the selected weapon");
    // A failed lookup of selector, weapon or launcher also ends in the else branch, so reloading
    // is cleared rather than left set with no bar to end it.
    if (launcher && launcher->reloadingBar)
        checked::setShown(pc->reloadBar, true, *pc);
    else
        pc->reloading = false;
}

void rocket::setSmallRocketSpeed(size_t index, float value) {
    engine::SceneObject* small = checked::liveAt(rocket1, static_cast<int64_t>(index), *this);
    if (!small) return;
    if (auto* mover = small->getComponent<TransformForward>())
        mover->speed = value;
    else
        checked::reportMissing(*this, rocket1, "TransformForward on a small rocket");
}

// ---- Flight ----

void rocket::onFrame() {
    if (auto* body = rb.get()) body->addRelativeForce({0.f, 0.f, speed});

    // lookAhead must come before the distance test, which reads the hit point it has just stored.
    // The comparison is strict, so a slowdistance of 0 never starts slow motion.
    if (!noslowmo && !ending && lookAhead() && !gothit &&
        engine::distance(transform().position(), hit.point) < slowdistance) {
        if (!once) {
            // With the animator off, the camera's animation does not compete with the position and
            // rotation written further down; detaching then frees the camera from the rocket's own
            // motion.
            if (engine::SceneObject* camera = cam.get())
                if (auto* animator = camera->getComponent<engine::Animator>()) animator->setEnabled(false);
            for (const auto* part : {&moveTowards, &came2, &cam})
                if (engine::SceneObject* o = part->get()) o->setParent(nullptr, true);
            startRoutine(cameraRoutine());
            once = true;
        }
        time().setTimeScale(timescale);
    }

    // The turn to watch the impact runs on unscaled time, so slow motion does not slow it.
    if (start) {
        engine::SceneObject* camera = checked::live(cam, *this);
        engine::SceneObject* goal = checked::live(moveTowards, *this);
        if (!camera || !goal) {
            start = false;
            return;
        }
        const float u = time().unscaledDeltaTime();
        engine::Transform& view = camera->transform();
        const engine::Vec3 p = view.position();
        // Covers a share of the remaining gap each frame, so the move eases out: at u = 0.02 the
        // share is 0.06, or 6%. The clamp stops a frame longer than a third of a second from
        // overshooting the goal.
        view.setPosition(p + (goal->transform().position() - p) * engine::clamp01(3.f * u));
        const engine::Quat target = engine::Quat::lookRotation(hit.point - view.position());
        view.setRotation(engine::lerp(view.rotation(), target, u));
        // The dot of two unit quaternions is the cosine of half the angle between them, so 0.982
        // means about 22 degrees are left. The absolute value is needed because q and -q are the
        // same rotation. Clearing start ends the move as well as the turn.
        if (std::fabs(engine::dot(view.rotation(), target)) >= 0.982f) start = false;
    }
}

void rocket::onContact(const engine::Contact& contact) {
    if (contact.otherLayer == layers::kRocketIgnores) return;
    // Set before any clean-up is started: it blocks further slow motion and tells lifetimeRoutine
    // that the contact already takes care of the ending.
    gothit = true;
    time().setTimeScale(1.f);

    // Several contacts can arrive before the clean-up, and haveit limits them to one explosion. It
    // is set even when the explosion reference is dead.
    if (!haveit) {
        if (engine::SceneObject* blast = checked::live(explosion, *this))
            engine().instantiate(*blast, transform().position(), engine::Quat{});
        haveit = true;
    }
    if (contact.otherTag == "Shatterable") {
        if (engine::SceneObject* target = contact.other.get()) {
            if (auto* tank = target->getComponent<TankAi>()) tank->Destroyed();
            if (auto* jet = target->getComponent<JetHit>()) jet->Destroyed();
            shatter(*target);
        }
    }

    if (noslowmo) {
        startRoutine(cleanUpRoutine(0.9f));  // it flies on, visible, under its force until then
        return;
    }
    startRoutine(cleanUpRoutine(1.9f));
    // A kinematic body no longer answers to forces, so the hidden rocket stays at the impact point
    // for the 1.9 seconds although onFrame still pushes it.
    if (auto* body = rb.get()) body->isKinematic = true;
    // The rocket and its parts go, and the blast takes their place; sub-rockets with a body of their own fly on.
    bool hidden = hideMeshes(object());
    // hideMeshes stands left of the || on purpose: with hidden first, short-circuiting would skip
    // the call and leave later parts visible once one mesh had been hidden.
    for (engine::SceneObject* part : object().children())
        if (!part->getComponent<engine::Rigidbody>()) hidden = hideMeshes(*part) || hidden;
    if (!hidden) checked::reportMissing(*this, "mesh", "MeshRenderer on the rocket or its parts");
}

// ---- Routines and operations ----

engine::Routine rocket::stopRoutine() {
    co_await engine::wait(timeToStop);
    speed = 0.f;
}

engine::Routine rocket::cameraRoutine() {
    // Waits run on scaled time and slow motion begins in the same frame, so at a timescale of 0.1
    // this lasts about 0.1 real seconds.
    co_await engine::wait(0.01f);
    start = true;
    co_await engine::wait(0.03f);
}

engine::Routine rocket::cleanUpRoutine(float w) {
    co_await engine::wait(w);
    playercontroller* pc = playercontrollers.get();
    if (pc) pc->actionCamera = false;
    if (!noslowmo) showReloadState();
    if (pc) checked::setShown(pc->lookTrackPad, true, *pc);
    Play();
    // The camera may have been detached in onFrame and would then outlive the rocket, so it is
    // destroyed separately.
    if (engine::SceneObject* camera = cam.get()) engine().destroy(*camera);
    engine().destroy(object());
}

engine::Routine rocket::lifetimeRoutine() {
    co_await engine::wait(lifetime);
    // After a contact, onContact has already started a clean-up with its own delay, and a second
    // one from here would cut that short.
    if (gothit) co_return;
    ending = true;
    if (!noslowmo) time().setTimeScale(1.f);
    startRoutine(cleanUpRoutine(0.f));
}

void rocket::DestroyObj() {
    // Set before the time scale is restored, so that an onFrame call still within slowdistance
    // cannot lower it again.
    ending = true;
    time().setTimeScale(1.f);
    startRoutine(cleanUpRoutine(0.f));
}

// cleanUpRoutine calls this for plain shots too, so Resume also runs without an earlier Pause from
// this rocket.
void rocket::Play() {
    if (playercontroller* pc = checked::live(playercontrollers, *this, "playercontrollers")) pc->Resume();
}

// Asks the scene's one mesh shatterer to explode TARGET; without one the target simply stays whole.
void rocket::shatter(engine::SceneObject& target) {
    if (engine::MeshShatter* shatterer = engine::MeshShatter::instance.get()) {
        shatterer->explode(target);
    } else if (checked::firstReport(*this, "MeshShatter")) {
        engine::log::warn("{}: no MeshShatter in the scene; {} is not shattered", checked::who(*this), target.path());
    }
}

}  // namespace game
