// Where the player and launcher reach into the other subsystems: the level controller and its spawner, the
// targets, the traffic pools and the mesh shatterer. Only this file knows their types.
#pragma once
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "game/level/GamePlay.h"

namespace game::player {

/// The level controller (GamePlay.instance, else the one in the scene), or null.
GamePlay* levelController(const engine::Engine& engine);

/// GamePlay.RocketWaitTime(), unless the rockets-ended end it schedules is already pending; without a level
/// controller CALLER logs a warning once.
void askForRocketsEnded(const engine::Behaviour& caller);
/// The Targets of the Spawner on GamePlay.Levels[GamePlay.SelectedLevels]; null (logged once for CALLER) when a
/// link of that chain is missing.
std::vector<engine::Ref<engine::SceneObject>>* levelTargets(const engine::Behaviour& caller);

/// A road-traffic pool's fields that pausing the level writes.
struct TrafficPool {
    engine::SceneObject* parent = nullptr;  // the container of the vehicles on the road (null when unset)
    bool* ischeck = nullptr;
    bool* hitting = nullptr;
};
/// The traffic pool on OBJECT, if it carries one.
bool trafficPoolOn(const engine::SceneObject& object, TrafficPool& pool);
/// TankAi.startStop of the tank on OBJECT, or null when OBJECT carries no tank.
bool* tankStartStop(const engine::SceneObject& object);
/// TankAi.Destroyed() and JetHit.Destroyed() on OBJECT, for each it carries.
void reportDestroyed(const engine::SceneObject& object);
/// Asks the scene's one mesh shatterer to explode OBJECT; without one it is logged once and nothing happens.
void shatter(engine::SceneObject& object, const engine::Behaviour& caller);

/// The camera the player looks through: the one on the object tagged "MainCamera", else the view camera.
engine::Camera* mainCamera(const engine::Engine& engine);

}  // namespace game::player
