// RPG — the shoulder-fired launcher in the first-person view: its rest, aimed, running and put-away poses, the
// two cameras' fields of view, the on-screen controls and scope per view mode, firing a copy of the rocket
// template, and reloading the loaded rockets from the reserve. An empty reserve asks the level controller for the
// rockets-ended end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/kit/camera_look.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"

namespace game {

class playercontroller;
class weaponselector;

class RPG : public engine::Behaviour {
public:
    // Scene data
    int32_t gunNumber = 0;  // this launcher's entry in the player controller's control2
    engine::Vec3 normalposition, aimposition, retractPos;
    float aimFOV = 45.f;  // follows the level's zoom slider
    float normalFOV = 65.f;
    float weaponnormalFOV = 32.f;
    float weaponaimFOV = 20.f;
    float speed = 1.f;                                // pose speed, units per second
    engine::Ref<engine::AudioSource> myaudioSource;   // ready, reload and empty sounds
    engine::Ref<engine::AudioSource> myaudioSource2;  // the shot
    engine::ClipAsset emptySound, fireSound, readySound, reloadSound;
    float recoil = 5.f;
    engine::Ref<engine::SceneObject> rocket;      // the model in the tube
    engine::Ref<engine::SceneObject> projectile;  // the flying rocket's template
    engine::Ref<engine::SceneObject> projectilePos;
    engine::Ref<engine::SceneObject> muzzle;
    engine::Ref<engine::SceneObject> muzzlesmoke;  // carries the smoke emitter
    std::string fireAnim, reloadAnim, readyAnim, hideAnim;
    float fireAnimSpeed = 1.1f;
    int32_t ammo = 200;        // reserve
    int32_t currentammo = 20;  // loaded
    int32_t clipSize = 20;     // taken from currentammo at start
    engine::Ref<engine::Camera> weaponcamera;
    engine::Ref<engine::SceneObject> recoilCamera;  // carries the camera-look
    float runXrotation = 20.f, runYrotation = 0.f;
    engine::Vec3 runposition;
    bool doReloading = false;  // reload by itself when the loaded rockets run out
    engine::Ref<engine::SceneObject> grenadethrower, meleeweapon;
    engine::Ref<engine::SceneObject> player;  // carries the player controller and the weapon selector
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;  // hidden while the scope is up
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMesh;
    engine::Ref<engine::SceneObject> soldier;  // shown only while the chase camera runs
    engine::Ref<engine::Image> scopeImage;
    bool sniper = false;             // has an extra control (its control2 entry) while the scope is up
    float timeToActiveRocket = 0.f;  // the reload routine's duration
    bool reloadingBar = false;       // a shot shows the reload bar; the reload clears `reloading`
    engine::Vec3 normalPosition1, reloadPosition1;
    bool changePosition = false;  // move the rest pose instead of playing the reload clip

    /// Takes the launcher out (the weapon selector's "doNormal").
    void doNormal();
    /// Puts it away (the weapon selector's "doRetract").
    void doRetract();
    /// The weapon selector hands over a reserve of COUNT ("pickAmmo").
    void pickAmmo(int32_t count);
    /// Starts a reload when one is allowed.
    void reload();
    /// Fires one rocket.
    void fire();
    /// Shows or hides the launcher's meshes.
    void ZoomObjects(bool visible);

    static void describe(engine::TypeBuilder<RPG>& type);

private:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;

    void onstart();
    bool aiming() const;
    void aimCross(weaponselector* selector);
    void poseStep(float step, float t);
    void aimPose(float step);
    void applyViewMode(float t);
    void emptyStep(bool fireHeld);
    weaponselector* selector();
    bool clipPlaying() const;
    void playOn(const engine::Ref<engine::AudioSource>& source, const engine::ClipAsset& clip, const char* field);
    void askForRocketsEnded();
    void setControlsShown(bool on);
    void setSniperControl(bool on);
    void setScopeShown(bool on);
    void setAimImage(bool on);

    void resumeReload();
    void finishReload();
    engine::Routine reloadRoutine(float w);
    engine::Routine reloadEndRoutine(float wait);
    engine::Routine muzzleRoutine();
    engine::Routine meleeRoutine();
    engine::Routine grenadeRoutine();

    float nextField = 0.f, weaponnextfield = 0.f;
    engine::Vec3 wantedrotation;
    bool canaim = true, canfire = true, canreload = true;
    bool retract = false;
    bool isreloading = false;
    bool reloadCut_ = false;     // the launcher was put away while its reload routine ran
    bool reloadLoaded_ = false;  // this reload has already moved the rockets into the tube
    engine::Ref<playercontroller> playercontrol;
    engine::Ref<weaponselector> inventory;
    engine::Ref<engine::CameraLook> cameracontroller;
    engine::Ref<engine::ClipPlayer> myanimation;
};

}  // namespace game
