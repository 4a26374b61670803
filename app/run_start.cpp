#include "app/run_start.h"

#include <cmath>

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

}  // namespace

HostOptions hostOptions(const RunOptions& options) {
    HostOptions host;
    host.savePath = options.savePath;
    host.seed = options.seed;
    host.ads = options.ads;
    host.platform = options.platform;
    return host;
}

bool startWhereAsked(GameHost& game, const RunOptions& options) {
    std::string start = options.scene;
    if (options.mode > 0) {
        chooseLevel(game, options);
        start = game::modeSceneName(options.mode);
    }
    game.start();
    if (start.empty()) return true;
    if (!game.engine().scenes().exists(start)) {
        engine::log::error("scene {} is not in {}", start, game.content().root().string());
        return false;
    }
    game.engine().loadScene(start);
    game.engine().frame(options.dt);
    return true;
}

int32_t framesAsked(const RunOptions& options, int32_t defaultFrames) {
    if (options.frames >= 0) return options.frames;
    if (options.seconds < 0) return defaultFrames;
    return static_cast<int32_t>(std::ceil(options.seconds / options.dt - 1e-9));
}

}  // namespace app
