// Where the player and launcher reach behaviours of other subsystems (the level controller, its spawner, the
// targets, the traffic pools, the mesh shatterer): by their registered names, so that this subsystem builds and
// runs before (and without) them. Only this file knows those names.
#pragma once
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"

#include <string_view>
#include <vector>

namespace game::player {

/// Registered type names of the collaborators.
inline constexpr std::string_view kLevelControllerType = "GamePlay";
inline constexpr std::string_view kSpawnerType = "Spawner";
inline constexpr std::string_view kTankType = "TankAi";
inline constexpr std::string_view kAircraftType = "JetHit";
inline constexpr std::string_view kTrafficPoolType = "ObjectPooling";
inline constexpr std::string_view kShattererType = "MeshShatter";
inline constexpr std::string_view kShatterMethod = "explode";

/// The member NAME of B when B's registered type has a field of that name and C++ type F, else null.
template <typename F>
F* fieldOf(engine::Behaviour& b, std::string_view name) {
    const engine::TypeInfo* type = b.type();
    const engine::FieldInfo* f = type ? type->field(name) : nullptr;
    if (!f || f->ops != &engine::fieldOps<F>()) return nullptr;
    return static_cast<F*>(f->access(type->self(&b)));
}

/// The first behaviour on OBJECT registered as TYPE (or based on it), or null.
engine::Behaviour* behaviourOn(const engine::SceneObject& object, std::string_view type);
/// The level controller (GamePlay.instance) of the loaded scene, or null.
engine::Behaviour* levelController(const engine::Engine& engine);

/// GamePlay.RocketWaitTime(), unless the rockets-ended end it schedules is already pending; without a level
/// controller CALLER logs a warning once.
void askForRocketsEnded(const engine::Behaviour& caller);
/// GAME's unlimitBullet: the level has no rocket limit.
bool unlimitedRockets(engine::Behaviour& game);
/// The Targets of the Spawner on GamePlay.Levels[GamePlay.SelectedLevels]; null (logged once for CALLER) when a
/// link of that chain is missing.
std::vector<engine::Ref<engine::SceneObject>>* levelTargets(const engine::Behaviour& caller);

/// A road-traffic pool's fields that pausing the level writes.
struct TrafficPool {
    engine::SceneObject* parent = nullptr;  // the container of the vehicles on the road (null when unset)
    bool* ischeck = nullptr;
    bool* hitting = nullptr;
};
/// The traffic pool on OBJECT, if it carries one; a pool without those fields is logged once for CALLER.
bool trafficPoolOn(const engine::SceneObject& object, const engine::Behaviour& caller, TrafficPool& pool);
/// TankAi.startStop of the tank on OBJECT, or null when OBJECT carries no tank.
bool* tankStartStop(const engine::SceneObject& object);
/// TankAi.Destroyed() and JetHit.Destroyed() on OBJECT, for each it carries.
void reportDestroyed(const engine::SceneObject& object);
/// Asks the scene's one mesh shatterer to explode OBJECT; without one it is logged once and nothing happens.
void shatter(engine::SceneObject& object, const engine::Behaviour& caller);

/// The camera the player looks through: the one on the object tagged "MainCamera", else the view camera.
engine::Camera* mainCamera(const engine::Engine& engine);

}  // namespace game::player
