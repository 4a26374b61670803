// A level-like scene built in code for the player tests: a floor, the player (mover, rotate, controller, weapon
// selector), its cameras and launcher, and the on-screen controls.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/kit/camera_look.h"
#include "engine/kit/player_rotate.h"
#include "engine/kit/spline_follower.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/progress.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine_services.h"
#include "engine/scene/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/level/GamePlay.h"
#include "game/level/Spawner.h"
#include "game/player/RPG.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "tests/support/game_fixture.h"
#include "tests/support/level_builder.h"

namespace playertest {

// Builds a small playable scene for the player tests and hands back pointers to its parts.
// PlayerTest prepares the random seed and sound clips, buildRig assembles and wires the player
// while it is inactive and then switches it on, and buildLevel can add a level controller that
// refers to that player and launcher. Sounds and animations are joined by name, so the clips
// registered in the fixture must match the names assigned in buildRig. This constant is the frame
// time in seconds given to the fixture, and tests use it to turn frame counts into time: 50 frames
// are one second.
inline constexpr float kDt = 0.02f;

/// A weapon that only writes down the messages the weapon selector sends it.
struct WeaponProbe : engine::Behaviour {
    // Messages are kept in order of arrival with their arguments in the text, so a test can
    // compare the whole sequence.
    std::vector<std::string> heard;
    void doNormal() { heard.push_back("doNormal"); }
    void doRetract() { heard.push_back("doRetract"); }
    void pickAmmo(int32_t n) { heard.push_back("pickAmmo " + std::to_string(n)); }
    // Lists the methods under the names that messages use. A new handler has to be added here as
    // well as to the struct.
    static void describe(engine::TypeBuilder<WeaponProbe>& t) {
        t.method("doNormal", &WeaponProbe::doNormal)
            .method("doRetract", &WeaponProbe::doRetract)
            .method("pickAmmo", &WeaponProbe::pickAmmo);
    }
};

using testsupport::field;

/// The launcher rig's parts, for the tests to poke at.
struct Rig {
    // The pointers in this struct own nothing and do not notice when their object is destroyed. A
    // test that outlives an object should hold an engine::Ref to it.
    engine::SceneObject* player = nullptr;
    game::playercontroller* controller = nullptr;
    game::weaponselector* selector = nullptr;
    engine::CharacterMover* mover = nullptr;
    engine::SceneObject* camera = nullptr;
    engine::Camera* view = nullptr;
    engine::Camera* weaponView = nullptr;
    engine::SceneObject* launcherObject = nullptr;
    game::RPG* launcher = nullptr;
    engine::ClipPlayer* clips = nullptr;
    engine::AudioSource* sound1 = nullptr;
    engine::AudioSource* sound2 = nullptr;
    engine::SceneObject* rocketModel = nullptr;
    engine::SceneObject* aim = nullptr;
    engine::SceneObject* scopeOverlay = nullptr;
    engine::SceneObject* soldier = nullptr;
    engine::MeshRenderer* mesh = nullptr;
    std::vector<engine::SceneObject*> controls;
    engine::SceneObject* sniperControl = nullptr;
    engine::SceneObject* lookTrackPad = nullptr;
    engine::SceneObject* reloadBar = nullptr;
    engine::Text* healthLabel = nullptr;
    engine::RawImage* pain = nullptr;
    engine::Animator* weaponAnimator = nullptr;
    engine::SceneObject* projectileTemplate = nullptr;
};

/// The level controller and the level root with its spawner.
struct Level {
    game::GamePlay* game = nullptr;
    engine::SceneObject* root = nullptr;
    game::Spawner* spawner = nullptr;
    engine::SceneObject* timeOver = nullptr;
    engine::Text* timeOverTitle = nullptr;
};

class PlayerTest : public testsupport::GameTest {
protected:
    PlayerTest() : GameTest(kDt) {
        // The fixture is built anew for each test, so random choices start from the same seed
        // whichever tests ran before.
        engine::random().seed(7);
        engine::Registry::global().add<WeaponProbe>("PlayerTestWeapon");
        // These names are the ones buildRig gives to the launcher and the hurt sounds; step is
        // there for tests that set a footstep loop.
        addClip("fire", 0.3f);
        addClip("reload", 0.2f);
        addClip("ready", 0.1f);
        addClip("empty", 0.1f);
        addClip("hurt0", 0.2f);
        addClip("hurt1", 0.2f);
        addClip("hurt2", 0.2f);
        addClip("step", 0.5f);
    }

    /// A static box of SIZE centred at POSITION.
    engine::SceneObject& box(const std::string& name, engine::Vec3 position, engine::Vec3 size, int32_t layer = 0) {
        engine::SceneObject& o = make(name, nullptr, position);
        o.setLayer(layer);
        // The box gets a collider but no rigidbody, which is what makes it static, and no
        // renderer, so tests that need it drawn add one.
        o.addComponent<engine::BoxCollider>().size = size;
        return o;
    }
    /// A floor whose top is at y = 0.
    engine::SceneObject& floor() { return box("Floor", {0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f}); }
    void addClip(const std::string& name, float seconds) {
        engine::AudioClip c;
        c.name = name;
        c.sampleRate = 8000;
        // The length is seconds times the sample rate: 0.5 s gives 4000 samples. A constant level
        // will do, since it is the clip's name and duration that matter here.
        c.samples.assign(static_cast<size_t>(seconds * 8000.f), 0.25f);
        services.audio().library().add(std::move(c));
    }
    engine::Input& input() { return services.input(); }
    /// Builds the player with its launcher as weapon 0 (the selector takes it out 0.5 s after the first frame).
    /// WITHFLOOR puts a floor under the player; CONFIGURE may change fields before the objects come alive.
    Rig buildRig(bool withFloor = true, const std::function<void(Rig&)>& configure = {});
    /// A level controller with one level of ROCKETS rockets (0: unlimited) whose launcher is LAUNCHER.
    Level buildLevel(engine::SceneObject* player, game::RPG* launcher, int32_t rockets);

    // The base class is constructed first, so its services already exist when this reference is
    // bound.
    engine::PhysicsWorld& physics = services.physics();
};

inline Rig PlayerTest::buildRig(bool withFloor, const std::function<void(Rig&)>& configure) {
    if (withFloor) floor();
    Rig rig;
    engine::SceneObject& player = make("Player");
    player.setActive(false);  // comes alive whole, as a loaded scene does
    player.setTag("Player");
    // The number goes with the mask given to the controller further down, which leaves this layer
    // out.
    player.setLayer(8);
    rig.player = &player;

    // The UI the player and launcher switch.
    engine::SceneObject& hud = make("Hud");
    for (int i = 0; i < 2; ++i) rig.controls.push_back(&make("Controls" + std::to_string(i), &hud));
    rig.sniperControl = &make("SniperControl", &hud);
    rig.lookTrackPad = &make("LookPad", &hud);
    rig.reloadBar = &make("ReloadBar", &hud);
    rig.reloadBar->setActive(false);
    rig.aim = &make("Aim", &hud);
    rig.aim->addComponent<engine::Image>();
    rig.scopeOverlay = &make("Scope", &hud);
    rig.scopeOverlay->addComponent<engine::Image>();
    rig.healthLabel = &make("Health", &hud).addComponent<engine::Text>();
    rig.pain = &make("Pain", &hud).addComponent<engine::RawImage>();
    rig.soldier = &make("Soldier");

    rig.mover = &player.addComponent<engine::CharacterMover>();
    // With the standing height of 2, a centre at y = 1 spans 0 to 2, so the player's position is
    // at its feet. The ceiling heights in the tests rely on that.
    rig.mover->centre = {0.f, 1.f, 0.f};
    player.addComponent<engine::PlayerRotate>();

    engine::SceneObject& camera = make("Camera", &player);
    camera.transform().setLocalPosition({0.f, 1.75f, 0.f});
    camera.setTag("MainCamera");
    rig.camera = &camera;
    rig.view = &camera.addComponent<engine::Camera>();
    rig.view->priority = 1.f;
    camera.addComponent<engine::CameraLook>();
    engine::SceneObject& weaponCamera = make("WeaponCamera", &camera);
    rig.weaponView = &weaponCamera.addComponent<engine::Camera>();
    rig.weaponView->fieldOfView = 32.f;

    engine::SceneObject& weaponRoot = make("WeaponRoot", &camera);
    rig.weaponAnimator = &weaponRoot.addComponent<engine::Animator>();
    // The animator gets parameters but no animation, which is enough for values to be set on it
    // and read back.
    for (const char* p : {"grounded", "jump"}) rig.weaponAnimator->addParameter(p, engine::AnimatorParameterType::Bool);
    rig.weaponAnimator->addParameter("speed", engine::AnimatorParameterType::Float);

    engine::SceneObject& gun = make("Launcher", &weaponRoot);
    rig.launcherObject = &gun;
    rig.clips = &gun.addComponent<engine::ClipPlayer>();
    // Nothing may play until the launcher asks for it, or the tests would see animations they did
    // not cause. The sound sources below are silenced at start for the same reason.
    rig.clips->playAutomatically = false;
    rig.clips->addClip("Fire", 0.55f);  // 0.5 s at the launcher's 1.1
    rig.clips->addClip("Reload", 0.2f);
    rig.clips->addClip("Ready", 0.1f);
    rig.clips->addClip("Hide", 0.1f);
    rig.sound1 = &gun.addComponent<engine::AudioSource>();
    rig.sound2 = &gun.addComponent<engine::AudioSource>();
    rig.sound1->playOnAwake = rig.sound2->playOnAwake = false;
    rig.mesh = &gun.addComponent<engine::MeshRenderer>();
    rig.rocketModel = &make("RocketModel", &gun);
    engine::SceneObject& muzzle = make("Muzzle", &gun);
    muzzle.setActive(false);
    engine::SceneObject& launchPoint = make("LaunchPoint", &gun);
    launchPoint.transform().setLocalPosition({0.f, 0.f, 1.f});

    // A rocket template that does nothing on its own: the launcher tests count copies.
    rig.projectileTemplate = &engine.templateScene().createObject("Projectile");

    // The launcher sits below the inactive player, so the fields that follow are filled in before
    // it comes alive.
    rig.launcher = &gun.addComponent<game::RPG>();
    game::RPG& rpg = *rig.launcher;
    rpg.player = &player;
    rpg.recoilCamera = &camera;
    rpg.weaponcamera = rig.weaponView;
    rpg.myaudioSource = rig.sound1;
    rpg.myaudioSource2 = rig.sound2;
    // These must match the names passed to addClip in the fixture's constructor; the animation
    // names below must match those given to the clip player above.
    rpg.emptySound = {"empty"};
    rpg.fireSound = {"fire"};
    rpg.readySound = {"ready"};
    rpg.reloadSound = {"reload"};
    rpg.fireAnim = "Fire";
    rpg.reloadAnim = "Reload";
    rpg.readyAnim = "Ready";
    rpg.hideAnim = "Hide";
    rpg.rocket = rig.rocketModel;
    rpg.projectile = rig.projectileTemplate;
    rpg.projectilePos = &launchPoint;
    rpg.muzzle = &muzzle;
    rpg.meshRenderers = {rig.mesh};
    rpg.soldier = rig.soldier;
    rpg.scopeImage = rig.scopeOverlay->getComponent<engine::Image>();
    rpg.sniper = true;
    // Aiming brings the weapon to the middle (x = 0); at rest it sits 0.3 to the right.
    rpg.aimposition = {0.f, -0.1f, 0.3f};
    rpg.normalposition = {0.3f, -0.3f, 0.5f};
    rpg.timeToActiveRocket = 1.f;

    rig.controller = &player.addComponent<game::playercontroller>();
    game::playercontroller& pc = *rig.controller;
    // Both fields share one camera object, the one carrying CameraLook, so recoil from a hit can
    // be read through rig.camera.
    pc.mycamera = &camera;
    pc.recoilCamera = &camera;
    pc.healthtext = rig.healthLabel;
    pc.painflashtexture = rig.pain;
    pc.weaponroot = &weaponRoot;
    // All layers but 8, so whatever is tested against this mask passes over the player's own
    // colliders.
    pc.mask = static_cast<int32_t>(~engine::layerBit(8));
    pc.hurtsounds = {{"hurt0"}, {"hurt1"}, {"hurt2"}};
    for (auto* c : rig.controls) pc.controls.push_back(c);
    pc.control2 = {rig.sniperControl};
    pc.lookTrackPad = rig.lookTrackPad;
    pc.reloadBar = rig.reloadBar;
    // Two separate sources: the first carries the footstep loop and the second the hurt sounds, so
    // tests can tell which of them is playing.
    engine::SceneObject& feet = make("Feet", &player);
    pc.mySoundSource = &feet.addComponent<engine::AudioSource>();
    pc.mySoundSource2 = &feet.addComponent<engine::AudioSource>();
    pc.mySoundSource->playOnAwake = pc.mySoundSource2->playOnAwake = false;

    rig.selector = &player.addComponent<game::weaponselector>();
    // A single weapon at index 0. Tests must wait for the selector to take it out before they
    // fire.
    rig.selector->Weapons = {&gun};
    rig.selector->AIM = rig.aim;
    rig.selector->Aim = {"aim"};
    rig.selector->Aim2 = {"aim-on-target"};

    // Runs once the wiring is complete, so the callback can reach each part and override the
    // defaults above, as tests do to switch off regeneration. It must not keep the reference,
    // which is to a local variable.
    if (configure) configure(rig);
    // Activation comes last, because a component that started earlier could find its references
    // empty. No frame is run here; the caller has to step time before the player can land or act.
    player.setActive(true);
    return rig;
}

inline Level PlayerTest::buildLevel(engine::SceneObject* player, game::RPG* launcher, int32_t rockets) {
    game::GamePlay::LevelStats stats;
    stats.TotalTargets = 5;
    stats.rocketsQuantity = rockets;
    // The list holds one set of figures, so the level controller gets exactly one level.
    testsupport::LevelScene scene = testsupport::buildLevelScene(*this, {stats}, player);
    // Values are matched to the struct's fields by position, so a change of field order in Level
    // has to be repeated here.
    Level level{scene.game, &scene.root(), &scene.spawner(), scene.game->TimeOverDG.get(), scene.timeOverTitle};
    // A null launcher is allowed and leaves the controller's rocket fields as the scene builder
    // made them.
    if (launcher) {
        level.game->Rocket = &launcher->object();
        level.game->rPG = {launcher};
    }
    // As with the player, activation waits until the launcher is connected, so the controller
    // starts with its references filled in.
    level.game->object().setActive(true);
    return level;
}

}  // namespace playertest
