#include "app/headless_runner.h"

#include <cstdio>

#include "app/game_host.h"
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

// The run could not do its job: the reason goes to stderr whatever the log level, and the exit code says so.
int couldNot(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "firingpoint: could not %s: %s\n", what.c_str(), why.c_str());
    return 1;
}

std::string firstError(GameHost& game) {
    auto& errors = game.content().errors();
    return errors.empty() ? std::string("see the log") : errors.front().text();
}

}  // namespace

int runHeadless(const RunOptions& options) {
    HostOptions host;
    host.savePath = options.savePath;
    host.seed = options.seed;
    host.ads = options.ads;
    host.platform = options.platform;
    GameHost game(host);
    if (options.autoplay) engine::log::warn("--autoplay is not available yet; the level runs without the autopilot");

    std::string start = options.scene;
    if (options.mode > 0) {
        chooseLevel(game, options);
        start = game::modeSceneName(options.mode);
    }
    if (!game.start() && start.empty()) return couldNot("start the first scene of the build list", firstError(game));
    if (!start.empty()) {
        if (!game.engine().scenes().exists(start)) {
            engine::log::error("scene {} is not in {}", start, game.content().root().string());
            return 2;
        }
        game.engine().loadScene(start);
        game.engine().frame(options.dt);
        if (game.engine().activeScene().name() != start) return couldNot("load scene " + start, firstError(game));
    }

    const int32_t frames = options.frames >= 0 ? options.frames : 0;
    for (int32_t i = 0; i < frames && !game.services().platform().quitRequested(); ++i) game.engine().frame(options.dt);
    const std::string& scene = game.engine().activeScene().name();
    engine::log::info("headless run: {} frames of {:.4f} s in scene \"{}\"", frames, options.dt,
                      scene.empty() ? "(empty)" : scene);
    if (!game.store().flush()) return couldNot("save the progress", game.store().lastFailure());
    return 0;
}

}  // namespace app
