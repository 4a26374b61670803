/*
 * Drives the first-person player each frame: input becomes a movement vector, the character mover
 * carries it out, and sounds, animators, camera height and health display follow. onFrame picks
 * either ladderStep or walkStep to fill moveDirection, then moves once and lets landingStep
 * compare ground contact with the frame before. The order matters, since airTime, speed and
 * localvelocity carry over from one step or frame to the next. Damage lowers hitpoints, also after
 * a hard landing, and onFrame handles death. Pause and Resume hold or release the selected level's
 * targets, not the player.
 */
#include "game/player/playercontroller.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/kit/spline_follower.h"
#include "engine/math/random.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/level/GamePlay.h"
#include "game/level/Spawner.h"
#include "game/player/main_camera.h"
#include "game/player/weaponselector.h"
#include "game/targets/ObjectPooling.h"
#include "game/targets/TankAi.h"

namespace game {

bool playercontroller::stopObject = false;

namespace {

// A source that is not set (logged where it would play) counts as quiet.
bool playing(const engine::Ref<engine::AudioSource>& source) {
    return source && source->isPlaying();
}

engine::Animator* animatorOf(const engine::Ref<engine::Behaviour>& ref) {
    return dynamic_cast<engine::Animator*>(ref.get());
}

void playLoop(engine::AudioSource& source) {
    if (source.isPlaying()) return;
    source.loop = true;
    source.play();
}

}  // namespace

void playercontroller::describe(engine::TypeBuilder<playercontroller>& type) {
    type.field("respondstoInput", &playercontroller::respondstoInput)
        .field("mycamera", &playercontroller::mycamera)
        .field("jumpHeight", &playercontroller::jumpHeight)
        .field("jumpinterval", &playercontroller::jumpinterval)
        .field("nextjump", &playercontroller::nextjump)
        .field("maxhitpoints", &playercontroller::maxhitpoints)
        .field("hitpoints", &playercontroller::hitpoints)
        .field("regen", &playercontroller::regen)
        .field("healthtext", &playercontroller::healthtext)
        .field("hurtsounds", &playercontroller::hurtsounds)
        .field("painflashtexture", &playercontroller::painflashtexture)
        .field("recoilCamera", &playercontroller::recoilCamera)
        .field("gravity", &playercontroller::gravity)
        .field("rotatespeed", &playercontroller::rotatespeed)
        .field("speed", &playercontroller::speed)
        .field("normalspeed", &playercontroller::normalspeed)
        .field("runspeed", &playercontroller::runspeed)
        .field("crouchspeed", &playercontroller::crouchspeed)
        .field("crouchHeight", &playercontroller::crouchHeight)
        .field("crouching", &playercontroller::crouching)
        .field("normalHeight", &playercontroller::normalHeight)
        .field("camerahighposition", &playercontroller::camerahighposition)
        .field("cameralowposition", &playercontroller::cameralowposition)
        .field("dampTime", &playercontroller::dampTime)
        .field("smoothSpeed", &playercontroller::smoothSpeed)
        .field("moveDirection", &playercontroller::moveDirection)
        .field("localvelocity", &playercontroller::localvelocity)
        .field("climbladder", &playercontroller::climbladder)
        .field("ladderRotation", &playercontroller::ladderRotation)
        .field("ladderposition", &playercontroller::ladderposition)
        .field("ladderforward", &playercontroller::ladderforward)
        .field("climbdirection", &playercontroller::climbdirection)
        .field("climbspeed", &playercontroller::climbspeed)
        .field("canclimb", &playercontroller::canclimb)
        .field("running", &playercontroller::running)
        .field("canrun", &playercontroller::canrun)
        .field("mySoundSource", &playercontroller::mySoundSource)
        .field("mySoundSource2", &playercontroller::mySoundSource2)
        .field("walkloop", &playercontroller::walkloop)
        .field("runloop", &playercontroller::runloop)
        .field("crouchloop", &playercontroller::crouchloop)
        .field("climbloop", &playercontroller::climbloop)
        .field("jumpclip", &playercontroller::jumpclip)
        .field("landclip", &playercontroller::landclip)
        .field("hideselectedweapon", &playercontroller::hideselectedweapon)
        .field("falldamage", &playercontroller::falldamage)
        .field("airTime", &playercontroller::airTime)
        .field("falltreshold", &playercontroller::falltreshold)
        .field("Deadplayer", &playercontroller::Deadplayer)
        .field("weaponroot", &playercontroller::weaponroot)
        .field("head", &playercontroller::head)
        .field("mask", &playercontroller::mask)
        .field("image", &playercontroller::image)
        .field("actionCamera", &playercontroller::actionCamera)
        .field("zoom", &playercontroller::zoom)
        .field("upparBoydTexture", &playercontroller::upparBoydTexture)
        .field("lowerBodyTexture", &playercontroller::lowerBodyTexture)
        .field("material", &playercontroller::material)
        .field("controls", &playercontroller::controls)
        .field("lookTrackPad", &playercontroller::lookTrackPad)
        .field("control2", &playercontroller::control2)
        .field("reloading", &playercontroller::reloading)
        .field("reloadBar", &playercontroller::reloadBar)
        .method("Damage", &playercontroller::Damage)
        .method("crouchcheck", &playercontroller::crouchcheck)
        .method("Pause", &playercontroller::Pause)
        .method("Resume", &playercontroller::Resume);
}

void playercontroller::onCreate() {
    gamePlay = GamePlay::find(engine());
    reference = &object().scene().createObject("reference");
    if (auto* root = checked::live(weaponroot, *this)) {
        weaponanimator = root->getComponent<engine::Animator>();
        if (!weaponanimator) checked::reportMissing(*this, weaponroot, "Animator");
    }
    if (auto* h = checked::live(head, *this)) {
        headanimator = h->getComponent<engine::Animator>();
        if (!headanimator) checked::reportMissing(*this, head, "Animator");
    }
    controller = getComponent<engine::CharacterMover>();
    rotatescript = getComponent<engine::PlayerRotate>();
    inventory = getComponent<weaponselector>();
    // Later code tolerates a null mover: velocity then reads zero, grounded reads false and no
    // move is made.
    if (!controller) checked::reportMissing(*this, "controller", "CharacterMover on the player");
}

void playercontroller::onStart() {
    speed = normalspeed;
    // Clear at once at the start; onFrame later fades it towards 1 - hitpoints / 1000, so 750 hit
    // points give an alpha of 0.25.
    if (auto* overlay = checked::live(painflashtexture, *this)) overlay->crossFadeAlpha(0.f, 0.f, true);
    cameranextposition = camerahighposition;
}

void playercontroller::onFrame() {
    const float dt = time().deltaTime();
    engine::CharacterMover* mover = controller.get();

    // The camera's yaw alone gives the walking frame.
    if (engine::SceneObject* look = checked::live(mycamera, *this)) {
        if (engine::SceneObject* yawOnly = reference.get()) {
            // Pitch and roll are dropped, so looking up or down does not shorten or lift the
            // walking direction.
            yawOnly->transform().setRotation(engine::Quat::euler(0.f, look->transform().eulerAngles().y, 0.f));
            forward = yawOnly->transform().forward();
        }
    }
    // Forward turned a quarter about the vertical axis: facing (0, 0, 1) gives (1, 0, 0), and
    // facing (1, 0, 0) gives (0, 0, -1).
    right = {forward.z, 0.f, -forward.x};

    auto* input = engine().service<engine::Input>();
    const float h = input ? input->axis("Horizontal") : 0.f;
    const float v = input ? input->axis("Vertical") : 0.f;

    // Velocity in the player's own axes, so z is the speed forwards; walkStep tests it for
    // running.
    localvelocity = transform().inverseTransformDirection(mover ? mover->velocity() : engine::Vec3{});
    const bool grounded = mover && mover->isGrounded();

    // Ladder movement needs the player off the ground, and canclimb keeps the value from the last
    // grounded frame: someone who left the ground crouching does not climb.
    if (climbladder && !grounded && canclimb)
        ladderStep(v);
    else
        walkStep(h, v, grounded);

    // The removal waits for the end of the frame; the rest of this frame still runs.
    if (hitpoints <= 0.f && Deadplayer && !object().removing()) {
        engine().instantiate(*Deadplayer, transform().position(), transform().rotation());
        engine().destroy(object());
    }

    engine::Camera* camera = player::mainCamera(engine());
    if (camera) {
        // Each frame covers a dt * 4 share of the remaining distance, so at dt 0.02 the camera
        // goes 8% of the way and slows as it nears the target.
        cameranewpositionY = engine::lerp(camera->transform().localPosition().y, cameranextposition, dt * 4.f);
    }
    const float moving = engine::length(localvelocity);
    for (auto* animator : {animatorOf(weaponanimator), animatorOf(headanimator)}) {
        if (!animator) continue;
        animator->setBool("grounded", grounded);
        animator->setFloat("speed", moving, dampTime, 0.1f);
    }
    if (camera) {
        engine::Vec3 p = camera->transform().localPosition();
        cameranewposition = {p.x, cameranewpositionY, p.z};
        camera->transform().setLocalPosition(cameranewposition);
    }

    if (mover) mover->move(moveDirection * dt);
    const bool groundedNow = mover && mover->isGrounded();
    // Must come before prevGrounded is updated, as it works on the change between the two, and
    // before the next walkStep zeroes airTime.
    landingStep(groundedNow);
    prevGrounded = groundedNow;

    // No clamp: the last step may pass the ceiling by one frame's gain.
    if (hitpoints < maxhitpoints) hitpoints += regen * dt;

    // Adding 0 turns −0 into 0, so a player just below zero reads "0".
    if (auto* label = checked::live(healthtext, *this))
        label->text = fmt::format("{}", engine::roundHalfEven(hitpoints / 10.f) + 0.f);

    // The fixed 1000 is the game's full health, whatever the ceiling says.
    if (auto* overlay = checked::live(painflashtexture, *this))
        overlay->crossFadeAlpha(1.f - hitpoints / 1000.f, 0.5f, false);
}

// Fills moveDirection for a frame on a ladder. It hides the weapons, ends a crouch and zeroes
// airTime, so that stepping off starts a new fall count instead of adding to an old one.
void playercontroller::ladderStep(float v) {
    if (auto* selector = inventory.get()) selector->hideweapons = true;
    airTime = 0.f;
    crouching = false;

    if (auto* loop = checked::live(mySoundSource, *this)) {
        // speed here is the last walking speed, not climbspeed: at 5, a climb slower than 0.5
        // units per second counts as standing still and stops the loop.
        if (engine::length(localvelocity) / speed >= 0.1f) {
            loop->clip = climbloop;
            playLoop(*loop);
        } else {
            loop->stop();
        }
    }

    const engine::Vec3 d = ladderposition - transform().position();
    // A unit pull towards the ladder position, dropped within 0.05 units so the player does not
    // jitter about the point.
    addVector = engine::length(d) > 0.05f ? engine::normalized(d) : engine::Vec3{};

    if (auto* rotate = checked::live(rotatescript, *this, "rotatescript")) {
        rotate->climbing = true;
        rotate->ladderForward = ladderforward;
    }
    // Normalising makes the amount of input irrelevant: v of 0.3 and of 1 climb equally fast, and
    // the sign of v gives the direction.
    targetDirection = engine::normalized(climbdirection * v) + addVector;
    moveDirection = targetDirection * climbspeed;  // no gravity on a ladder
}

// Fills moveDirection for walking, jumping and falling. The horizontal parts are set anew each
// frame, while y is carried over, so that a jump and the pull of gravity build up across frames.
void playercontroller::walkStep(float h, float v, bool grounded) {
    const float dt = time().deltaTime();
    const auto now = static_cast<float>(time().time());
    auto* input = engine().service<engine::Input>();

    if (auto* selector = inventory.get()) selector->hideweapons = false;
    if (auto* rotate = rotatescript.get()) rotate->climbing = false;

    // Normalised so that diagonal input is no faster: h and v both 1 would otherwise have a length
    // of about 1.41.
    targetDirection = engine::normalized(right * h + forward * v);
    targetVelocity = targetDirection;

    if (grounded) {
        airTime = 0.f;
        if (input && input->buttonPressed("Crouch")) crouchcheck();

        const float height = crouching ? crouchHeight : normalHeight;
        // Changed only on the ground, so these keep their values through a jump or a fall.
        canrun = canrun2 = canclimb = !crouching;
        if (auto* mover = controller.get()) {
            // The centre at half the height keeps the bottom at the object's origin: a height of 1
            // gives a centre of 0.5, and crouching lowers the top, not the feet.
            mover->centre = {0.f, height * 0.5f, 0.f};
            mover->height = height;
        }
        cameranextposition = crouching ? cameralowposition : camerahighposition;

        if (input && input->buttonHeld("Jump") && now > nextjump) {
            nextjump = now + jumpinterval;
            // An upward speed, not a height: 8 with a gravity of 20 rises for 0.4 s and about 1.6
            // units.
            moveDirection.y = jumpHeight;
            if (auto* loop = checked::live(mySoundSource, *this)) loop->playOneShot(jumpclip);
            setAnimators("jump", true);
            if (crouching) crouchcheck();  // stand up when there is room
        } else {
            setAnimators("jump", false);
        }

        if (auto* loop = checked::live(mySoundSource, *this)) {
            // `speed` is still last frame's here.
            if (engine::length(localvelocity) / speed >= 0.1f) {
                chooseFootstepLoop();
                playLoop(*loop);
            } else {
                loop->pause();
            }
        }
    } else {
        airTime += dt;
        moveDirection.y -= gravity * dt;
        nextjump = now + jumpinterval;  // the wait counts from the last airborne frame
        if (auto* loop = checked::live(mySoundSource, *this)) loop->pause();
    }

    // Needs real forward motion, from the last move: pushing against a wall, strafing or walking
    // backwards does not run.
    running = input && input->buttonHeld("Fire2") && canrun && canrun2 && localvelocity.z > 0.5f;
    speed = running ? runspeed : crouching ? crouchspeed : normalspeed;

    // Blocks only the horizontal part; y is untouched, so jumps and falls go on while input is
    // ignored.
    if (respondstoInput) {
        moveDirection.x = targetVelocity.x * speed;
        moveDirection.z = targetVelocity.z * speed;
    } else {
        moveDirection.x = moveDirection.z = 0.f;
    }
}

// Needs a live mySoundSource, which the caller has checked. The exact float comparison holds
// because walkStep assigns speed from these same fields. Run and crouch replace just the other two
// footstep clips, so a climbloop stays until a step at normal speed sets walkloop.
void playercontroller::chooseFootstepLoop() {
    engine::AudioSource& loop = *mySoundSource;
    if (speed == runspeed) {
        if (loop.clip == walkloop || loop.clip == crouchloop) loop.clip = runloop;
    } else if (speed == crouchspeed) {
        if (loop.clip == walkloop || loop.clip == runloop) loop.clip = crouchloop;
    } else {
        loop.clip = walkloop;
    }
}

// Acts on the change of ground contact between two frames. Leaving the ground plays jumpclip,
// whether by a jump or off a ledge.
void playercontroller::landingStep(bool grounded) {
    const auto now = static_cast<float>(time().time());
    if (prevGrounded && !grounded) {
        if (auto* once = checked::live(mySoundSource2, *this)) once->playOneShot(jumpclip);
    } else if (!prevGrounded && grounded) {
        // airTime still holds the whole fall, as walkStep ran before the move that landed. A fall
        // of 1.5 s with falldamage 10 and a lower falltreshold costs 30 hit points.
        if (airTime > falltreshold) Damage(airTime * falldamage * 2.f);
        if (!playing(mySoundSource) && now > nextcheck)
            if (auto* once = checked::live(mySoundSource2, *this)) once->playOneShot(landclip);
        // Set on every landing, heard or not: of touchdowns at 10, 10.5 and 11.2 s at most the
        // first sounds, as the second moves the limit to 11.3.
        nextcheck = now + 0.8f;
    }
}

void playercontroller::setAnimators(const char* name, bool value) {
    if (auto* a = animatorOf(weaponanimator)) a->setBool(name, value);
    if (auto* a = animatorOf(headanimator)) a->setBool(name, value);
}

void playercontroller::crouchcheck() {
    auto* world = engine().service<engine::PhysicsWorld>();
    if (!world) {
        checked::reportMissing(*this, mask, "physics world for the headroom test");
        return;
    }
    engine::RaycastHit hit;
    // Anything in the mask within 2.2 units above the origin blocks the toggle, in both
    // directions: under a low ceiling a crouched player stays down and a standing one cannot
    // crouch.
    if (!world->raycast(transform().position(), engine::Vec3::up(), 2.2f, hit, static_cast<uint32_t>(mask)))
        crouching = !crouching;
}

// Kicks the camera, plays a hurt sound and takes the hit points off, in that order; a hit of 30
// kicks with 10. Nothing is removed here: onFrame acts on hit points at or below zero.
void playercontroller::Damage(float damage) {
    if (engine::SceneObject* kick = checked::live(recoilCamera, *this)) kick->sendMessage("dorecoil", damage / 3.f);

    // Tests the hit points before this hit is taken off, so the blow that kills can still sound.
    if (!playing(mySoundSource) && hitpoints >= 0.f) {
        const int32_t a = engine::random().range(1, static_cast<int32_t>(hurtsounds.size()));
        const engine::ClipAsset* pick = checked::at(hurtsounds, a, *this);
        engine::AudioSource* voice = checked::live(mySoundSource2, *this);
        if (pick && voice) {
            const engine::ClipAsset played = *pick;
            voice->clip = played;
            voice->pitch = 0.9f + engine::random().value() * 0.1f;
            voice->play();
            // The clip just played goes to slot 0, which is never drawn, so the next hurt sounds different.
            hurtsounds[static_cast<size_t>(a)] = hurtsounds[0];
            hurtsounds[0] = played;
        }
    }
    hitpoints -= damage;
}

void playercontroller::setOnLadder(bool inside) {
    climbladder = inside;
}

// Stores the pose for ladderStep: position is the point it pulls towards, forward goes to the
// rotate script, and climbDirection is the way a positive vertical input moves.
void playercontroller::setLadderPose(engine::Vec3 position, engine::Vec3 forward, engine::Vec3 climbDirection) {
    ladderposition = position;
    ladderforward = forward;
    climbdirection = climbDirection;
}

void playercontroller::Pause() {
    holdTargets(true);
}

void playercontroller::Resume() {
    holdTargets(false);
}

// A target with ObjectPooling stands for the vehicles under its Parent, each held through its own
// follower; another target is held by the follower it carries itself, and one with neither is left
// alone.
void playercontroller::holdTargets(bool hold) {
    GamePlay* game = GamePlay::find(engine());
    if (!game) {
        checked::reportMissing(*this, "GamePlay", "level controller in the scene");
        return;
    }
    Spawner* spawner = game->levelSpawner(*this);
    if (!spawner) return;
    for (const auto& entry : spawner->Targets) {
        engine::SceneObject* target = entry.get();
        if (!target) continue;  // destroyed since the level began
        if (auto* pool = target->getComponent<ObjectPooling>()) {
            engine::SceneObject* road = pool->Parent.get();
            if (!road) continue;
            for (engine::SceneObject* vehicle : road->children()) {
                if (auto* follower = vehicle->getComponent<engine::SplineFollower>())
                    hold ? follower->pause() : follower->resume();
                // The two pool flags are opposites that follow hold. They are written with each
                // vehicle, so a road without children leaves them as they are.
                pool->ischeck = !hold;
                pool->hitting = hold;
                if (auto* tank = vehicle->getComponent<TankAi>()) tank->startStop = !hold;
            }
        } else if (auto* follower = target->getComponent<engine::SplineFollower>()) {
            hold ? follower->pause() : follower->resume();
        }
    }
}

}  // namespace game
