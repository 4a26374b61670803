/*
 * Finds the level controller and the player controller through the caller's engine, and releases a
 * level's reserve group once enough kills are made. The caller is passed along so that log
 * messages can name the object that asked.
 */
#include "game/targets/target_checks.h"

#include "engine/core/log.h"
#include "engine/platform/progress.h"
#include "engine/scene/engine.h"
#include "game/level/GamePlay.h"
#include "game/level/Spawner.h"
#include "game/player/playercontroller.h"

namespace game::targets {

GamePlay* levelController(const engine::Behaviour& caller) {
    return GamePlay::find(caller.engine());
}

GamePlay* levelControllerFor(const engine::Behaviour& caller, std::string_view step) {
    GamePlay* game = levelController(caller);
    if (!game) engine::log::error("{}: no GamePlay in the scene; {} skipped", who(caller), step);
    return game;
}

playercontroller* findPlayerController(const engine::Behaviour& caller) {
    return caller.engine().findObjectOfType<playercontroller>(true);
}

void releaseReserve(const engine::Behaviour& caller, const GamePlay& game, int32_t kills) {
    const int32_t level = engine::progress().get("SelectedLevel");
    // The saved level number indexes the controller's Levels; when no live root is found there,
    // nothing is released.
    engine::SceneObject* root = liveAt(game.Levels, level, caller, "GamePlay.Levels");
    if (!root) return;
    const Spawner* spawner = root->getComponent<Spawner>();
    if (!spawner) {
        reportMissing(caller, "GamePlay.Levels", "Spawner on the level root " + root->path());
        return;
    }
    // With activeAfter 3, a count of 2 stops here and 3 goes on. Later kills pass too and merely
    // activate the group again.
    if (kills < spawner->activeAfter) return;
    // A level without a reserve group simply has nothing to release.
    if (spawner->planes.empty()) return;
    if (engine::SceneObject* group = spawner->planes.front().get()) group->setActive(true);
}

}  // namespace game::targets
