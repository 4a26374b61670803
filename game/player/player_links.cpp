#include "game/player/player_links.h"

#include "engine/core/log.h"
#include "engine/render/cameras.h"
#include "engine/scene/engine.h"
#include "game/player/player_checks.h"

namespace game::player {
namespace {

engine::Behaviour* findSingle(const engine::Engine& engine, std::string_view type) {
    const engine::TypeInfo* info = engine::Registry::global().find(type);
    return info ? engine.findBehaviourOfType(*info, true) : nullptr;
}

}  // namespace

engine::Behaviour* behaviourOn(const engine::SceneObject& object, std::string_view type) {
    for (auto& b : object.behaviours())
        if (b->type() && b->type()->isA(type) && !b->isRemoving()) return b.get();
    return nullptr;
}

engine::Behaviour* levelController(const engine::Engine& engine) { return findSingle(engine, kLevelControllerType); }

void askForRocketsEnded(const engine::Behaviour& caller) {
    engine::Behaviour* game = levelController(caller.engine());
    if (!game) {
        if (firstReport(caller, "RocketWaitTime"))
            engine::log::warn("{}: no {} in the scene; the rockets-ended end is not asked for", who(caller),
                              kLevelControllerType);
        return;
    }
    // The launcher asks every frame while its reserve is empty; one pending end is all it needs.
    if (game->isInvoking("RocketsEndedsFailed")) return;
    game->call("RocketWaitTime");
}

bool unlimitedRockets(engine::Behaviour& game) {
    bool* flag = fieldOf<bool>(game, "unlimitBullet");
    return flag && *flag;
}

std::vector<engine::Ref<engine::SceneObject>>* levelTargets(const engine::Behaviour& caller) {
    engine::Behaviour* game = levelController(caller.engine());
    if (!game) {
        reportMissing(caller, "GamePlay", "level controller in the scene");
        return nullptr;
    }
    auto* levels = fieldOf<std::vector<engine::Ref<engine::SceneObject>>>(*game, "Levels");
    int32_t* selected = fieldOf<int32_t>(*game, "SelectedLevels");
    if (!levels || !selected) {
        reportMissing(caller, "GamePlay", "Levels and SelectedLevels fields");
        return nullptr;
    }
    engine::SceneObject* level = liveAt(*levels, *selected, caller, "GamePlay.Levels");
    if (!level) return nullptr;
    engine::Behaviour* spawner = behaviourOn(*level, kSpawnerType);
    auto* targets = spawner ? fieldOf<std::vector<engine::Ref<engine::SceneObject>>>(*spawner, "Targets") : nullptr;
    if (!targets) reportMissing(caller, "GamePlay.Levels", "Spawner with Targets on the level root " + level->path());
    return targets;
}

bool trafficPoolOn(const engine::SceneObject& object, const engine::Behaviour& caller, TrafficPool& pool) {
    engine::Behaviour* b = behaviourOn(object, kTrafficPoolType);
    if (!b) return false;
    auto* parent = fieldOf<engine::Ref<engine::SceneObject>>(*b, "Parent");
    pool.ischeck = fieldOf<bool>(*b, "ischeck");
    pool.hitting = fieldOf<bool>(*b, "hitting");
    if (!parent || !pool.ischeck || !pool.hitting) {
        reportMissing(caller, "Targets", "traffic pool fields Parent, ischeck and hitting on " + object.path());
        return false;
    }
    pool.parent = parent->get();
    return true;
}

bool* tankStartStop(const engine::SceneObject& object) {
    engine::Behaviour* tank = behaviourOn(object, kTankType);
    return tank ? fieldOf<bool>(*tank, "startStop") : nullptr;
}

void reportDestroyed(const engine::SceneObject& object) {
    if (engine::Behaviour* tank = behaviourOn(object, kTankType)) tank->call("Destroyed");
    if (engine::Behaviour* jet = behaviourOn(object, kAircraftType)) jet->call("Destroyed");
}

void shatter(engine::SceneObject& object, const engine::Behaviour& caller) {
    engine::Behaviour* shatterer = findSingle(caller.engine(), kShattererType);
    if (!shatterer) {
        static bool reported = false;  // every hit would say it again
        if (!reported)
            engine::log::warn("{}: no {} in the scene; {} is not shattered", who(caller), kShattererType,
                              object.path());
        reported = true;
        return;
    }
    shatterer->call(kShatterMethod, engine::Ref<engine::Object>(&object));
}

engine::Camera* mainCamera(const engine::Engine& engine) {
    if (engine::SceneObject* tagged = engine.findWithTag("MainCamera"))
        if (auto* camera = tagged->getComponent<engine::Camera>()) return camera;
    auto* cameras = engine.service<engine::Cameras>();
    return cameras ? cameras->view() : nullptr;
}

}  // namespace game::player
