/*
 * The shared start and end of a run that plays. hostOptions turns the command line into the
 * options of a GameHost, startWhereAsked brings that host to the scene wanted, and finishRun
 * flushes the store at the end. For a level start, chooseLevel writes the store and the globals
 * before the level's scene is loaded, since no menu has done it.
 */
#include "app/run_start.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/platform/progress_store.h"
#include "game/progress/GameManager.h"

namespace app {
namespace {

// A level start writes what level selection would: the chosen mode, level and launcher.
void chooseLevel(GameHost& game, const RunOptions& options) {
    auto& store = game.store();
    store.set("SelectedMode", options.mode);
    store.set("SelectedLevel", options.level);
    if (options.gun >= 0) store.set("SelectedGun", options.gun);
    game::GameManager::Mode = options.mode;
    game::GameManager::sceneno = options.mode;
    game::GameManager::NextBtn = false;
}

std::string firstError(GameHost& game) {
    auto& errors = game.content().errors();
    return errors.empty() ? std::string("see the log") : errors.front().text();
}

}  // namespace

HostOptions hostOptions(const RunOptions& options) {
    HostOptions host;
    host.savePath = options.savePath;
    host.memoryStore = options.noSave;
    host.overlayRoot = options.overlay;
    host.seed = options.seed;
    host.ads = options.ads;
    host.platform = options.platform;
    host.profile = options.profile;
    return host;
}

int couldNot(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "firingpoint: could not %s: %s\n", what.c_str(), why.c_str());
    return 1;
}

int startWhereAsked(GameHost& game, const RunOptions& options) {
    std::string start = options.scene;
    // A mode wins over a scene given by name: its scene replaces START.
    if (options.mode > 0) {
        chooseLevel(game, options);
        start = game::modeSceneName(options.mode);
    }
    // A first scene that fails to start is an error only when nothing else was asked for; with a
    // scene named, the run goes on to load that one.
    if (!game.start() && start.empty()) return couldNot("start the first scene of the build list", firstError(game));
    // The first scene is running already: loading it again would start its behaviours a second time.
    if (start.empty() || game.engine().activeScene().name() == start) return 0;
    if (!game.engine().scenes().exists(start)) {
        engine::log::error("scene {} is not in {}", start, game.content().root().string());
        return 2;
    }
    game.engine().loadScene(start);
    // loadScene is a request that takes effect during a frame, so one frame runs before the name
    // shows whether the scene came up.
    game.engine().frame(options.dt);
    if (game.engine().activeScene().name() != start) return couldNot("load scene " + start, firstError(game));
    return 0;
}

int finishRun(GameHost& game) {
    if (!game.store().flush()) return couldNot("save the progress", game.store().lastFailure());
    return 0;
}

}  // namespace app
