/*
 * Runs a rocket launcher frame by frame. onFrame eases the cameras, starts grenade and melee
 * routines, lets poseStep pick the pose, then handles an empty launcher and fires. The steps
 * communicate through shared flags (retract, canaim, canfire, isreloading) and the player's
 * running, zoom and reloading, so their order matters. An empty launcher leads to reload(), whose
 * routine moves rockets from the reserve ammo to currentammo in two timed parts; onDisable and
 * onstart carry a cut reload across a weapon change.
 */
#include "game/player/RPG.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/layers.h"
#include "game/level/GamePlay.h"
#include "game/player/main_camera.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"

namespace game {
namespace {

constexpr float kAimRayLength = 4000.f;

// The axis counts as well as the button, above 0.1 so that a slight deflection is ignored. Without
// an input service nothing is held.
bool held(const engine::Input* input, const char* name) {
    return input && (input->buttonHeld(name) || input->axis(name) > 0.1f);
}

}  // namespace

// The strings are the names other code uses: setLauncherAmmo and setLauncherAimFov look for "ammo"
// as int32_t and "aimFOV" as float, and fail with a logged error when a name or type no longer
// matches.
void RPG::describe(engine::TypeBuilder<RPG>& type) {
    type.field("gunNumber", &RPG::gunNumber)
        .field("normalposition", &RPG::normalposition)
        .field("aimposition", &RPG::aimposition)
        .field("retractPos", &RPG::retractPos)
        .field("aimFOV", &RPG::aimFOV)
        .field("normalFOV", &RPG::normalFOV)
        .field("weaponnormalFOV", &RPG::weaponnormalFOV)
        .field("weaponaimFOV", &RPG::weaponaimFOV)
        .field("speed", &RPG::speed)
        .field("myaudioSource", &RPG::myaudioSource)
        .field("myaudioSource2", &RPG::myaudioSource2)
        .field("emptySound", &RPG::emptySound)
        .field("fireSound", &RPG::fireSound)
        .field("readySound", &RPG::readySound)
        .field("reloadSound", &RPG::reloadSound)
        .field("recoil", &RPG::recoil)
        .field("rocket", &RPG::rocket)
        .field("projectile", &RPG::projectile)
        .field("projectilePos", &RPG::projectilePos)
        .field("muzzle", &RPG::muzzle)
        .field("muzzlesmoke", &RPG::muzzlesmoke)
        .field("fireAnim", &RPG::fireAnim)
        .field("reloadAnim", &RPG::reloadAnim)
        .field("readyAnim", &RPG::readyAnim)
        .field("hideAnim", &RPG::hideAnim)
        .field("fireAnimSpeed", &RPG::fireAnimSpeed)
        .field("ammo", &RPG::ammo)
        .field("currentammo", &RPG::currentammo)
        .field("clipSize", &RPG::clipSize)
        .field("weaponcamera", &RPG::weaponcamera)
        .field("recoilCamera", &RPG::recoilCamera)
        .field("nextField", &RPG::nextField)
        .field("weaponnextfield", &RPG::weaponnextfield)
        .field("runXrotation", &RPG::runXrotation)
        .field("runYrotation", &RPG::runYrotation)
        .field("runposition", &RPG::runposition)
        .field("wantedrotation", &RPG::wantedrotation)
        .field("canaim", &RPG::canaim)
        .field("canfire", &RPG::canfire)
        .field("canreload", &RPG::canreload)
        .field("retract", &RPG::retract)
        .field("isreloading", &RPG::isreloading)
        .field("doReloading", &RPG::doReloading)
        .field("grenadethrower", &RPG::grenadethrower)
        .field("meleeweapon", &RPG::meleeweapon)
        .field("player", &RPG::player)
        .field("meshRenderers", &RPG::meshRenderers)
        .field("skinnedMesh", &RPG::skinnedMesh)
        .field("soldier", &RPG::soldier)
        .field("scopeImage", &RPG::scopeImage)
        .field("sniper", &RPG::sniper)
        .field("timeToActiveRocket", &RPG::timeToActiveRocket)
        .field("reloadingBar", &RPG::reloadingBar)
        .field("normalPosition1", &RPG::normalPosition1)
        .field("reloadPosition1", &RPG::reloadPosition1)
        .field("changePosition", &RPG::changePosition)
        .method("doNormal", &RPG::doNormal)
        .method("doRetract", &RPG::doRetract)
        .method("pickAmmo", &RPG::pickAmmo)
        .method("reload", &RPG::reload)
        .method("fire", &RPG::fire)
        .method("ZoomObjects", &RPG::ZoomObjects);
}

// ---- Taking the launcher out ----

void RPG::onCreate() {
    if (engine::SceneObject* body = checked::live(player, *this)) {
        playercontrol = body->getComponent<playercontroller>();
        if (!playercontrol) checked::reportMissing(*this, player, "playercontroller");
    }
    myanimation = getComponent<engine::ClipPlayer>();
    if (engine::SceneObject* kick = checked::live(recoilCamera, *this)) {
        cameracontroller = kick->getComponent<engine::CameraLook>();
        if (!cameracontroller) checked::reportMissing(*this, recoilCamera, "CameraLook");
    }
}

void RPG::onStart() {
    // The clip size is taken from the rockets loaded at the start, so whatever clipSize the scene
    // holds is overwritten.
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (auto* clips = myanimation.get()) clips->stop();
    onstart();
    if (auto* pc = playercontrol.get()) pc->reloading = false;
}

void RPG::doNormal() {
    onstart();
}

void RPG::onstart() {
    for (auto* source : {myaudioSource.get(), myaudioSource2.get()})
        if (source) source->stop();
    // The selector is looked up until it is found and then kept. It receives the reserve only on
    // that first occasion, so taking the launcher out again does not initialise its count a second
    // time.
    if (!inventory) {
        if (engine::SceneObject* body = player.get()) inventory = body->getComponent<weaponselector>();
        if (auto* found = inventory.get()) found->InitCurrentWeaponAmmo(ammo);
    }
    if (auto* sel = selector()) sel->showAIM(false);
    // Besides ending an old animation, this clears the way for resumeReload, since reload()
    // refuses to start while a clip is playing.
    if (auto* clips = myanimation.get()) clips->stop();

    // Taken out again mid-reload: a reload cut short when the launcher was put away picks up where it was.
    if (isreloading) {
        // When isreloading is set but nothing was cut, the reload routine is still running and
        // will finish by itself; starting another would run two at once.
        if (reloadCut_) resumeReload();
        return;
    }
    checked::setShown(rocket, true, *this);
    playOn(myaudioSource, readySound, "myaudioSource");
    if (auto* clips = myanimation.get()) clips->play(readyAnim);
    // canaim has to be set here because poseStep clears it while the launcher is put away and does
    // not set it again; canfire alone would come back with the rest pose.
    canaim = canfire = true;
}

// Putting the launcher away stops its routines; a reload under way must not be lost with them.
void RPG::onDisable() {
    if (isreloading) reloadCut_ = true;
}

void RPG::doRetract() {
    if (auto* clips = checked::live(myanimation, *this, "myanimation")) clips->play(hideAnim);
}

// Replaces the reserve instead of adding to it: a count of 3 with 5 in reserve leaves 3.
void RPG::pickAmmo(int32_t count) {
    ammo = count;
}

void RPG::ZoomObjects(bool visible) {
    for (const auto& mesh : meshRenderers)
        if (auto* m = mesh.get()) m->setEnabled(visible);
    if (auto* skinned = skinnedMesh.get()) skinned->setEnabled(visible);
}

// ---- Every frame ----

void RPG::onFrame() {
    const float t = time().deltaTime();
    const float step = speed * t;
    const auto* input = engine().service<engine::Input>();
    weaponselector* sel = selector();

    if (ammo <= 0) askForRocketsEnded();

    // The aim cross, both cameras easing to their fields of view, the loaded count on the selector.
    aimCross(sel);
    // nextField was chosen by the pose code on the previous frame, as the poses run further down;
    // the same holds for weaponnextfield.
    if (engine::Camera* view = player::mainCamera(engine()))
        view->fieldOfView = engine::lerp(view->fieldOfView, nextField, 2.f * t);
    if (auto* weaponView = checked::live(weaponcamera, *this))
        weaponView->fieldOfView = engine::lerp(weaponView->fieldOfView, weaponnextfield, 2.f * t);
    // Copied before firing, so the selector learns of a shot made in this frame on the next one.
    if (sel) sel->currentammo = currentammo;

    // Grenade and melee put the launcher away while they play.
    const auto now = static_cast<float>(time().timeSinceLevelLoad());
    // At most one grenade a second: with the last thrown at 10.0, the next needs a level time
    // above 11.0. That time is kept on the selector, not on this launcher.
    if (input && input->buttonHeld("ThrowGrenade") && !clipPlaying() && sel && sel->grenade >= 1 && canfire &&
        now > sel->lastGrenade + 1.f) {
        sel->lastGrenade = now;
        startRoutine(grenadeRoutine());
    }
    if (input && input->buttonHeld("Melee") && !clipPlaying() && canfire) startRoutine(meleeRoutine());

    // The pose for resting, aiming, running or put away, then the approach toward rest or aim.
    poseStep(step, t);
    transform().setLocalRotation(
        engine::lerp(transform().localRotation(), engine::Quat::euler(wantedrotation), 3.f * step));
    aimPose(step);

    // An empty launcher clicks or reloads; a loaded one fires while Fire1 is held.
    const bool fireHeld = held(input, "Fire1");
    // Has to come after poseStep, whose rest case sets canfire to true on every frame; emptyStep
    // then clears it when loaded rockets and reserve are both gone, before the test below.
    emptyStep(fireHeld);
    if (isreloading || !canfire) {
        if (sel) sel->showAIM(false);
    } else {
        // The exact comparison works because weaponnextfield is assigned straight from one of the
        // two fields. They must differ, or the cross would stay hidden at rest as well.
        if (sel) sel->showAIM(weaponnextfield != weaponaimFOV);  // hidden while aiming
        if (fireHeld) fire();
    }
}

// Aiming needs the input, canaim and a player who is not running. Without a player controller the
// running test is skipped.
bool RPG::aiming() const {
    const auto* input = engine().service<engine::Input>();
    const playercontroller* pc = playercontrol.get();
    const bool wants = input && (input->buttonHeld("Aim") || input->axis("Aim") > 0.1f);
    return wants && canaim && !(pc && pc->running);
}

void RPG::aimCross(weaponselector* sel) {
    auto* world = engine().service<engine::PhysicsWorld>();
    if (!world) {
        checked::reportMissing(*this, "AIM", "physics world for the aim ray");
        return;
    }
    engine::RaycastHit hit;
    bool onTarget = false;
    // A miss, or a hit without an object, leaves onTarget false, so the cross falls back to its
    // ordinary sprite.
    if (world->raycast(transform().position(), transform().forward(), kAimRayLength, hit) && hit.object) {
        const int32_t layer = hit.object->layer();
        onTarget = layer == layers::kAimTarget || layer == layers::kAimTargetToo;
    }
    if (!sel) return;
    if (engine::SceneObject* cross = checked::live(sel->AIM, *this, "AIM"))
        if (auto* img = cross->getComponent<engine::Image>()) img->sprite = onTarget ? sel->Aim2 : sel->Aim;
}

// Put away wins over running, and running over rest. Only the rest case updates the player's zoom
// and calls applyViewMode, so in the other two the scope, controls and meshes keep their last
// state.
void RPG::poseStep(float step, float t) {
    playercontroller* pc = playercontrol.get();
    engine::Transform& tf = transform();
    if (retract) {
        canaim = canfire = false;
        // The double step outweighs the single one aimPose then takes back toward rest: with step
        // 0.2 the launcher goes 0.4 toward retractPos and returns 0.2, a net 0.2.
        tf.setLocalPosition(engine::moveTowards(tf.localPosition(), retractPos, 2.f * step));
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else if (pc && pc->running) {
        canfire = false;
        tf.setLocalPosition(engine::moveTowards(tf.localPosition(), runposition, step));
        wantedrotation = {runXrotation, runYrotation, 0.f};
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else {
        canfire = true;
        wantedrotation = {};
        const bool aim = aiming();
        // Written before applyViewMode below, which reads zoom to choose between the scope and the
        // open view.
        if (pc) pc->zoom = aim;
        tf.setLocalPosition(engine::moveTowards(tf.localPosition(), aim ? aimposition : normalposition, step));
        nextField = aim ? aimFOV : normalFOV;
        weaponnextfield = aim ? weaponaimFOV : weaponnormalFOV;
        applyViewMode(t);
    }
}

// Run after every pose: in the rest case it doubles the approach, in the others it pulls back toward rest.
void RPG::aimPose(float step) {
    // This is false in both other poses: putting away has cleared canaim, and aiming() itself
    // rejects running. The goal there is normalposition.
    const bool aim = aiming();
    engine::Transform& tf = transform();
    tf.setLocalPosition(engine::moveTowards(tf.localPosition(), aim ? aimposition : normalposition, step));
    nextField = aim ? aimFOV : normalFOV;
    weaponnextfield = aim ? weaponaimFOV : weaponnormalFOV;
}

// Chooses one of three views: the action camera shows the soldier and hides the controls, the open
// view shows the launcher meshes, and zoom swaps the meshes for the scope. Each branch sets the
// shared elements again, so no state is left over from the previous view.
void RPG::applyViewMode(float t) {
    playercontroller* pc = checked::live(playercontrol, *this, "playercontrol");
    if (!pc) return;
    if (pc->actionCamera) {
        ZoomObjects(true);
        setScopeShown(false);
        setControlsShown(false);
        setSniperControl(false);
        checked::setShown(soldier, true, *this);
        setAimImage(false);
    } else if (!pc->zoom) {
        ZoomObjects(true);
        setScopeShown(false);
        setControlsShown(!pc->reloading);
        setAimImage(!pc->reloading);
        // With changePosition the rest position itself moves toward reloadPosition1, and the pose
        // code follows it; this takes the place of the reload clip. A frame of 0.02 seconds covers
        // 6% of the gap, and the clamp keeps a frame over a third of a second from overshooting.
        if (changePosition)
            normalposition = engine::lerp(normalposition, pc->reloading ? reloadPosition1 : normalPosition1,
                                          engine::clamp01(3.f * t));
        setSniperControl(false);
        checked::setShown(soldier, false, *this);
    } else {
        ZoomObjects(false);
        setScopeShown(true);
        setControlsShown(!pc->reloading);
        setSniperControl(true);
        checked::setShown(soldier, false, *this);
        setAimImage(false);
    }
}

void RPG::emptyStep(bool fireHeld) {
    if (currentammo > 0) return;
    if (ammo <= 0) {
        canfire = canreload = false;
        // Letting go of the trigger allows reloading again, so rockets handed over later can be
        // loaded.
        if (!fireHeld) {
            canreload = true;
        } else if (auto* source = checked::live(myaudioSource, *this)) {
            // A new click starts only when the source is silent, so holding Fire1 does not stack
            // one on every frame.
            if (source->isPlaying())
                canreload = true;
            else
                source->playOneShot(emptySound);
        }
    } else if (doReloading) {
        const playercontroller* pc = playercontrol.get();
        // Asked for on every frame, as reload() turns down repeats itself. During the action
        // camera the request is held back and made once that view has ended.
        if (!(pc && pc->actionCamera)) reload();
    }
}

// ---- Firing and reloading ----

void RPG::fire() {
    // onFrame calls this on every frame while Fire1 is held; the playing fire clip spaces the
    // shots, so fireAnimSpeed also sets the rate of fire.
    if (clipPlaying()) return;
    startRoutine(muzzleRoutine());
    engine::Vec3 kick = transform().localPosition();
    // Pushes the launcher back by 0.01 to 0.05 along its local z axis; the pose steps of the
    // following frames bring it back.
    kick.z += engine::random().range(-0.05f, -0.01f);
    transform().setLocalPosition(kick);
    if (auto* look = checked::live(cameracontroller, *this, "cameracontroller")) look->dorecoil(recoil);

    checked::setShown(rocket, false, *this);
    engine::SceneObject* templ = checked::live(projectile, *this);
    engine::SceneObject* launch = checked::live(projectilePos, *this);
    if (templ && launch) engine().instantiate(*templ, launch->transform().position(), launch->transform().rotation());

    if (auto* pc = playercontrol.get()) pc->reloading = true;
    // The shot has its own source, so the reload sound on myaudioSource does not replace it.
    if (auto* shot = checked::live(myaudioSource2, *this)) {
        shot->clip = fireSound;
        shot->pitch = 0.9f + 0.1f * engine::random().value();
        shot->play();
    }
    if (auto* clips = checked::live(myanimation, *this, "myanimation")) {
        clips->setSpeed(fireAnim, fireAnimSpeed);
        clips->play(fireAnim);
    }
    currentammo -= 1;
    // reload() refuses while a clip plays, so if the fire clip is still running the reload starts
    // later, from emptyStep.
    if (currentammo <= 0 && doReloading) reload();
}

void RPG::reload() {
    if (clipPlaying() || !canreload || isreloading) return;
    startRoutine(reloadRoutine(timeToActiveRocket));
    playOn(myaudioSource, reloadSound, "myaudioSource");
    // With changePosition the movement in applyViewMode shows the reload instead of the clip.
    if (!changePosition)
        if (auto* clips = myanimation.get()) clips->play(reloadAnim);
}

// Both canclimb and canswitch stay off until finishReload gives them back, so any new way of
// ending a reload has to pass through it.
engine::Routine RPG::reloadRoutine(float w) {
    if (auto* pc = playercontrol.get()) pc->canclimb = false;
    if (auto* sel = selector()) sel->canswitch = false;
    const int32_t old = currentammo;
    isreloading = true;
    canaim = false;
    // With w at 2, the rocket is loaded after 0.4 seconds and the reload ends at 1.2. If the first
    // wait runs to 0.43, the second lasts 0.77.
    const double began = time().time();

    co_await engine::wait(0.2f * w);
    checked::setShown(rocket, true, *this);
    // Scene counts can be anything, so the sums are clamped. The lower bound first: loaded rockets are replaced, not
    // topped up, and never returned to the reserve.
    const int64_t lower = static_cast<int64_t>(clipSize) - old;
    // With clipSize 3, one rocket left and 10 in reserve, 3 are loaded and the reserve falls to 7;
    // the old rocket is gone. With only 2 in reserve, 2 are loaded. The lower bound takes effect
    // only when old is negative.
    int64_t loaded = clipSize;
    if (loaded < lower)
        loaded = lower;
    else if (loaded > ammo)
        loaded = ammo;
    currentammo = engine::clampToInt32(loaded);
    // Takes a full clip or whatever is left, so a reserve of 2 with clipSize 3 ends at 0, not
    // below.
    ammo = engine::clampToInt32(static_cast<int64_t>(ammo) - std::min(clipSize, ammo));
    // From here on the rockets have changed hands; resumeReload reads this flag so that a cut
    // reload does not take them from the reserve twice.
    reloadLoaded_ = true;
    if (auto* sel = selector()) sel->UpdateCurrentWeaponAmmo(ammo);

    // The end is counted from the start: a first wait that ran into the next frame must not push it back too.
    co_await engine::wait(static_cast<float>(began + 0.6 * static_cast<double>(w) - time().time()));
    finishReload();
}

// A cut reload that had not loaded yet starts over; one that had loaded only waits out its second part.
void RPG::resumeReload() {
    reloadCut_ = false;
    if (reloadLoaded_) {
        // The second part is 0.6 less 0.2 of the whole, and it is waited in full however much had
        // passed before the cut. Another cut leaves reloadLoaded_ set, so the same path is taken
        // again.
        startRoutine(reloadEndRoutine(0.4f * timeToActiveRocket));
        return;
    }
    // Cleared because reload() refuses while a reload is marked as under way. Nothing had been
    // taken from the reserve yet, so starting over costs no rockets.
    isreloading = false;
    reload();
}

engine::Routine RPG::reloadEndRoutine(float wait) {
    co_await engine::wait(wait);
    finishReload();
}

void RPG::finishReload() {
    reloadLoaded_ = false;
    isreloading = false;
    canaim = true;
    if (auto* sel = selector()) sel->canswitch = true;
    if (auto* pc = playercontrol.get()) {
        pc->canclimb = true;
        // fire() set this flag; without reloadingBar it is left set here.
        if (reloadingBar) pc->reloading = false;
    }
}

engine::Routine RPG::muzzleRoutine() {
    if (engine::SceneObject* smoke = checked::live(muzzlesmoke, *this)) {
        if (auto* emitter = smoke->getComponent<engine::ParticleEffect>())
            emitter->emit(1);
        else
            checked::reportMissing(*this, muzzlesmoke, "ParticleEffect");
    }
    checked::setShown(muzzle, true, *this);
    co_await engine::wait(0.09f);
    checked::setShown(muzzle, false, *this);
}

engine::Routine RPG::meleeRoutine() {
    engine::SceneObject* melee = checked::live(meleeweapon, *this);
    // An active melee object means a swing is under way, so a second one is not started. Returning
    // before the flags change also keeps the launcher usable when the object is missing.
    if (!melee || melee->activeSelf()) co_return;
    // Clearing canfire alone would not last, as the rest pose sets it again; retract holds
    // poseStep in the put-away case until the clip has run.
    retract = true;
    canfire = false;
    melee->setActive(true);
    melee->broadcastMessage("melee");
    auto* clips = melee->getComponent<engine::ClipPlayer>();
    // Without a clip player the wait is zero, so the launcher comes back almost at once.
    co_await engine::wait(clips ? clips->defaultClipLength() : 0.f);
    retract = false;
    canaim = canfire = true;
    checked::setShown(meleeweapon, false, *this);
}

// Runs like meleeRoutine, with retract holding the launcher away for the length of the clip.
// Repeats are limited by the checks in onFrame rather than by the thrower's active state.
engine::Routine RPG::grenadeRoutine() {
    engine::SceneObject* thrower = checked::live(grenadethrower, *this);
    if (!thrower) co_return;
    canfire = false;
    retract = true;
    thrower->setActive(true);
    thrower->broadcastMessage("throwstuff");
    auto* clips = thrower->getComponent<engine::ClipPlayer>();
    co_await engine::wait(clips ? clips->defaultClipLength() : 0.f);
    retract = false;
    canaim = canfire = true;
    checked::setShown(grenadethrower, false, *this);
}

// ---- Helpers ----

weaponselector* RPG::selector() {
    return checked::live(inventory, *this, "inventory");
}

// The launcher asks every frame while its reserve is empty; the level controller keeps one end pending.
void RPG::askForRocketsEnded() {
    if (GamePlay* game = GamePlay::find(engine()))
        game->RocketWaitTime();
    else if (checked::firstReport(*this, "RocketWaitTime"))
        engine::log::warn("{}: no GamePlay in the scene; the rockets-ended end is not asked for", checked::who(*this));
}

bool RPG::clipPlaying() const {
    const engine::ClipPlayer* clips = myanimation.get();
    // Without a clip player this is false, so neither fire() nor reload() is blocked by it.
    return clips && clips->isPlaying();
}

void RPG::playOn(const engine::Ref<engine::AudioSource>& source, const engine::ClipAsset& clip, const char* field) {
    engine::AudioSource* s = checked::live(source, *this, field);
    if (!s) return;
    s->clip = clip;
    s->loop = false;
    s->volume = 1.f;
    s->play();
}

void RPG::setControlsShown(bool on) {
    if (playercontroller* pc = playercontrol.get())
        for (const auto& group : pc->controls)
            if (engine::SceneObject* g = group.get()) g->setActive(on);
}

void RPG::setSniperControl(bool on) {
    // Other launchers leave control2 alone, so they need no entry at gunNumber.
    if (!sniper) return;
    if (playercontroller* pc = playercontrol.get())
        if (engine::SceneObject* extra = checked::liveAt(pc->control2, gunNumber, *this, "control2"))
            extra->setActive(on);
}

void RPG::setScopeShown(bool on) {
    if (engine::Image* overlay = checked::live(scopeImage, *this)) overlay->object().setActive(on);
}

void RPG::setAimImage(bool on) {
    weaponselector* sel = inventory.get();
    engine::SceneObject* cross = sel ? sel->AIM.get() : nullptr;
    // Switches only the image component and not its object, independently of the sprite that
    // aimCross keeps choosing.
    if (auto* img = cross ? cross->getComponent<engine::Image>() : nullptr) img->setEnabled(on);
}

}  // namespace game
