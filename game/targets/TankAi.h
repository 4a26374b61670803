// TankAi — a tank (or a boat built the same way): drives its waypoint path, turns its hull toward the next
// waypoint, keeps its turret on one of the level's aim points and fires shells at a fixed random interval. When
// a rocket destroys it, it counts one kill, may release the level's reserve aircraft and is removed 5 s later.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/kit/target_marker.h"
#include "engine/physics/nav_agent.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/behaviour.h"

namespace game {

class playercontroller;

class TankAi : public engine::Behaviour {
public:
    // Scene data
    bool ship = false;                                       // a boat: no navigation agent
    std::vector<engine::Ref<engine::SceneObject>> Points;    // agent destinations, one drawn at the start
    std::vector<engine::Ref<engine::SceneObject>> BaseHits;  // turret aim points, one drawn after every shot
    engine::Ref<engine::SceneObject> FirePoint;              // where shells appear, and their rotation
    engine::Ref<engine::SceneObject> Bomb;                   // the shell template
    engine::Ref<engine::SceneObject> MuzzleFlash;
    engine::Ref<engine::SceneObject> Turret;
    float speed = 0.f;  // hull turn rate, radians per second
    engine::ClipAsset fireshot;
    int32_t textureNum = 0;  // the texture this tank chose
    std::vector<engine::Ref<engine::ParticleEffect>> particleSystems;
    float timeToMove = 0.f;                 // driving speed along the path, units per second
    engine::Ref<engine::SceneObject> path;  // waypoint path root: its children in order, with a PathDefiner
    float rotation = 0.f;
    bool startStop = false;  // drives (true) or halts (false)
    bool planeActivator = false;

    /// A rocket destroyed the tank: one kill, firing stops, removal 5 s later. Only the first call counts.
    void Destroyed();
    /// Fires one shell from FirePoint and picks the next aim point.
    void FireBomb();
    /// Puts the chosen tank texture on the two shared tank materials.
    void RandomTexture();
    /// Turns the hull toward the current waypoint, by at most speed × frame time radians.
    void LookRotation();

    /// True once Destroyed has counted this tank.
    bool destroyed() const { return destroyed_; }

    static void describe(engine::TypeBuilder<TankAi>& type);

private:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    engine::SceneObject* waypoint(int32_t index);
    void pickAimPoint();
    void drive(float dt);

    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::SceneObject> basehitpoint;  // the current aim point
    bool muzzle = false;                            // the flash is showing
    float activeTime = 0.1f;                        // flash timer
    engine::Ref<engine::AudioSource> audios;
    float shotdelay = 0.f;  // seconds between shots
    engine::Ref<game::playercontroller> playercontroller;
    engine::Ref<engine::TargetMarker> targetMarker;
    int32_t b = 0;  // the waypoint being driven to
    bool reversed_ = false;
    bool destroyed_ = false;
};

}  // namespace game
