// rocket — one fired rocket, with its chase camera as first child. Pointed at an aircraft or a Shatterable target
// while the player aims, the shot turns cinematic: the chase camera takes the view, the level's targets freeze,
// the forward force is cut until the camera's animation releases it, and near the target the game drops into
// slow motion while the camera detaches to watch the impact. Any other shot flies fast and plain. On impact it
// spawns its explosion, destroys a Shatterable target through the target's own handler and shatters it, then
// cleans up the camera and itself.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/behaviour.h"
#include "game/layers.h"

namespace game {

class playercontroller;
class weaponselector;

class rocket : public engine::Behaviour {
public:
    // Scene data
    float speed = 100.f;  // forward force added every frame
    engine::Ref<engine::SceneObject> explosion;
    float slowdistance = 0.f;                               // slow motion runs closer than this to the hit point
    engine::Ref<engine::SceneObject> came2;                 // detached together with the camera
    float timeToStop = 0.f;                                 // a cinematic rocket's force is cut this long after launch
    bool multiple = false;                                  // carries small rockets
    std::vector<engine::Ref<engine::SceneObject>> rocket1;  // the small rockets, each with a TransformForward
    float distance = 0.f;                                   // length of the look-ahead ray
    float timescale = 0.f;                                  // time scale of the slow motion
    engine::Ref<engine::SceneObject> moveTowards;           // where the detached camera goes
    float lifetime = 10.f;  // seconds of scaled time without contact before it cleans up anyway; 0 or less: never

    /// Bound in scene data: time scale 1 and the clean-up without waiting for a contact.
    void DestroyObj();
    /// Lets the level's targets move again.
    void Play();

    static void describe(engine::TypeBuilder<rocket>& type);

private:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onContact(const engine::Contact& contact) override;

    bool lookAhead();
    void showReloadState();
    void setSmallRocketSpeed(size_t index, float value);
    void shatter(engine::SceneObject& target);
    engine::Routine stopRoutine();
    engine::Routine cameraRoutine();
    engine::Routine cleanUpRoutine(float w);
    engine::Routine lifetimeRoutine();

    engine::Ref<engine::Rigidbody> rb;
    engine::RaycastHit hit;
    int32_t layerMask = static_cast<int32_t>(engine::layerBit(layers::kSeeThrough));  // inverted at start
    bool gothit = false;
    bool once = false;
    bool noslowmo = true;
    engine::Ref<engine::SceneObject> cam;
    engine::Ref<playercontroller> playercontrollers;
    engine::Ref<weaponselector> selector;
    bool haveit = false;
    bool start = false;
    bool ending = false;  // cleaning up without a contact: slow motion must not come back meanwhile
};

}  // namespace game
