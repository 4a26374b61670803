/*
 * Gives the player behaviours small functions over the level, target and shatter classes, which
 * return null or false, or do nothing, when a link is absent. Components are looked up afresh on
 * each call. Pointers handed back lead straight into the live components: writing through them
 * changes the component, and they are good only as long as it exists.
 */
#include "game/player/player_links.h"

#include "engine/core/log.h"
#include "engine/kit/mesh_shatter.h"
#include "engine/render/cameras.h"
#include "engine/scene/engine.h"
#include "game/level/GamePlay.h"
#include "game/level/Spawner.h"
#include "game/player/player_checks.h"
#include "game/targets/JetHit.h"
#include "game/targets/ObjectPooling.h"
#include "game/targets/TankAi.h"

namespace game::player {

GamePlay* levelController(const engine::Engine& engine) {
    return GamePlay::find(engine);
}

void askForRocketsEnded(const engine::Behaviour& caller) {
    GamePlay* game = levelController(caller.engine());
    if (!game) {
        // The field name is just the key that limits this warning to one per caller.
        if (firstReport(caller, "RocketWaitTime"))
            engine::log::warn("{}: no GamePlay in the scene; the rockets-ended end is not asked for", who(caller));
        return;
    }
    // The launcher asks every frame while its reserve is empty; one pending end is all it needs.
    if (game->isInvoking("RocketsEndedsFailed")) return;
    game->RocketWaitTime();
}

std::vector<engine::Ref<engine::SceneObject>>* levelTargets(const engine::Behaviour& caller) {
    GamePlay* game = levelController(caller.engine());
    if (!game) {
        reportMissing(caller, "GamePlay", "level controller in the scene");
        return nullptr;
    }
    engine::SceneObject* level = liveAt(game->Levels, game->SelectedLevels, caller, "GamePlay.Levels");
    if (!level) return nullptr;
    auto* spawner = level->getComponent<Spawner>();
    if (!spawner) {
        reportMissing(caller, "GamePlay.Levels", "Spawner on the level root " + level->path());
        return nullptr;
    }
    // The spawner's own list, not a copy, so the caller sees entries that empty later.
    return &spawner->Targets;
}

// POOL is written only on success; on false it keeps what the caller put there.
bool trafficPoolOn(const engine::SceneObject& object, TrafficPool& pool) {
    auto* b = object.getComponent<ObjectPooling>();
    if (!b) return false;
    // Parent may be unset even when the pool exists, so a true result does not promise a parent.
    pool.parent = b->Parent.get();
    pool.ischeck = &b->ischeck;
    pool.hitting = &b->hitting;
    return true;
}

bool* tankStartStop(const engine::SceneObject& object) {
    auto* tank = object.getComponent<TankAi>();
    return tank ? &tank->startStop : nullptr;
}

void reportDestroyed(const engine::SceneObject& object) {
    if (auto* tank = object.getComponent<TankAi>()) tank->Destroyed();
    if (auto* jet = object.getComponent<JetHit>()) jet->Destroyed();
}

void shatter(engine::SceneObject& object, const engine::Behaviour& caller) {
    engine::MeshShatter* shatterer = engine::MeshShatter::instance.get();
    if (!shatterer) {
        // One flag for all callers, unlike the once-per-field reports, so the warning names just
        // the first caller and object.
        static bool reported = false;  // every hit would say it again
        if (!reported)
            engine::log::warn("{}: no MeshShatter in the scene; {} is not shattered", who(caller), object.path());
        reported = true;
        return;
    }
    shatterer->explode(object);
}

engine::Camera* mainCamera(const engine::Engine& engine) {
    if (engine::SceneObject* tagged = engine.findWithTag("MainCamera"))
        if (auto* camera = tagged->getComponent<engine::Camera>()) return camera;
    auto* cameras = engine.service<engine::Cameras>();
    return cameras ? cameras->view() : nullptr;
}

}  // namespace game::player
