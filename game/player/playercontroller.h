// playercontroller — the first-person player: walking, running, crouching, jumping, gravity and ladder climbing
// on a character mover; footstep sounds; the weapon and head animators; its own hit points with regeneration, a
// health label and a pain overlay; fall damage and death. It also halts and restarts the level's moving targets
// while the rocket chase camera runs (Pause/Resume), and holds the control flags the launcher, the rocket, the
// launcher controls and the tanks share.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/kit/ladder_climber.h"
#include "engine/kit/player_rotate.h"
#include "engine/physics/character_mover.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace game {

class GamePlay;
class weaponselector;

class playercontroller : public engine::Behaviour, public engine::LadderClimber {
public:
    // Scene data
    bool respondstoInput = true;                // false while the weapon inventory is open: no horizontal movement
    engine::Ref<engine::SceneObject> mycamera;  // the look camera; only its yaw is used
    float jumpHeight = 2.f;                     // upward speed of a jump
    float jumpinterval = 1.5f;
    float regen = 100.f;  // hit points per second below the ceiling
    engine::Ref<engine::Text> healthtext;
    std::vector<engine::ClipAsset> hurtsounds;  // at least two
    engine::Ref<engine::RawImage> painflashtexture;
    engine::Ref<engine::SceneObject> recoilCamera;  // carries the camera-look that takes "dorecoil"
    float gravity = 20.f;
    float rotatespeed = 4.f;
    float normalspeed = 4.f;
    float runspeed = 8.f;
    float crouchspeed = 1.f;
    float crouchHeight = 1.f;
    float normalHeight = 2.f;
    float camerahighposition = 1.75f;
    float cameralowposition = 0.9f;
    float dampTime = 2.f;
    float smoothSpeed = 2.f;
    engine::Vec3 localvelocity;  // the mover's velocity in the player's own axes
    bool climbladder = false;    // inside a ladder volume (the volumes write this and the three below)
    engine::Quat ladderRotation;
    engine::Vec3 ladderposition;
    engine::Vec3 ladderforward;
    engine::Vec3 climbdirection;
    float climbspeed = 2.f;
    bool canclimb = true;  // false while crouched or reloading
    bool running = false;
    bool canrun = true;
    engine::Ref<engine::AudioSource> mySoundSource;   // loops, and the jump sound
    engine::Ref<engine::AudioSource> mySoundSource2;  // take-off, landing and hurt sounds
    engine::ClipAsset walkloop, runloop, crouchloop, climbloop, jumpclip, landclip;
    bool hideselectedweapon = false;
    float falldamage = 0.f;
    float falltreshold = 2.f;  // seconds of air time above which a landing hurts
    engine::Ref<engine::SceneObject> Deadplayer;
    engine::Ref<engine::SceneObject> weaponroot;  // carries the weapon animator
    engine::Ref<engine::SceneObject> head;        // carries the head animator
    int32_t mask = 0;                             // layers the headroom test hits
    engine::Ref<engine::Image> image;
    bool actionCamera = false;  // the rocket chase camera is on
    bool zoom = false;          // the launcher is aimed through the scope
    static bool stopObject;
    std::vector<engine::TextureAsset> upparBoydTexture;  // tank upper-body textures
    std::vector<engine::TextureAsset> lowerBodyTexture;
    std::vector<engine::MaterialAsset> material;             // the two shared tank materials
    std::vector<engine::Ref<engine::SceneObject>> controls;  // on-screen control groups
    engine::Ref<engine::SceneObject> lookTrackPad;
    std::vector<engine::Ref<engine::SceneObject>> control2;  // per-launcher extra controls
    bool reloading = false;
    engine::Ref<engine::SceneObject> reloadBar;

    /// Takes DAMAGE hit points off, with a camera kick and a hurt sound ("Damage" message, falls).
    void Damage(float damage);
    /// Crouches or stands up, when nothing is less than 2.2 units overhead.
    void crouchcheck();
    /// Halts every moving target of the level (the rocket chase camera takes over).
    void Pause();
    /// Lets them move again.
    void Resume();
    /// A ladder volume says the player is inside it (true) or has left it.
    void setOnLadder(bool inside) override;
    /// A ladder volume hands over its pull point, its facing and the climbing direction.
    void setLadderPose(engine::Vec3 position, engine::Vec3 forward, engine::Vec3 climbDirection) override;

    static void describe(engine::TypeBuilder<playercontroller>& type);

private:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void ladderStep(float v);
    void walkStep(float h, float v, bool grounded);
    void chooseFootstepLoop();
    void landingStep(bool grounded);
    void setAnimators(const char* name, bool value);
    void holdTargets(bool hold);

    engine::Ref<engine::SceneObject> reference;  // holds the camera yaw alone
    float nextjump = 1.2f;
    float maxhitpoints = 1000.f;
    float hitpoints = 1000.f;
    float alpha = 0.f;
    float speed = 0.f;
    bool crouching = false;
    float cameranewpositionY = 0.f;
    engine::Vec3 cameranewposition;
    float cameranextposition = 0.f;
    float moveAmount = 0.f;
    engine::Vec3 forward{0.f, 0.f, 1.f};
    engine::Vec3 moveDirection;
    engine::Vec3 right;
    float movespeed = 0.f;
    engine::Vec3 addVector;
    engine::Vec3 targetDirection;
    bool canrun2 = true;
    engine::Vec3 targetVelocity;
    float airTime = 0.f;
    bool prevGrounded = false;
    // Held as behaviours: Ref<Animator> does not compile while Animator's private slot() hides Object::slot().
    engine::Ref<engine::Behaviour> weaponanimator;
    engine::Ref<engine::Behaviour> headanimator;
    engine::Ref<engine::CharacterMover> controller;
    engine::Ref<engine::PlayerRotate> rotatescript;
    engine::Ref<weaponselector> inventory;
    float nextcheck = 0.f;
    engine::Ref<GamePlay> gamePlay;
};

}  // namespace game
