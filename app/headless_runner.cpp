#include "app/headless_runner.h"

#include <cmath>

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

}  // namespace

int runHeadless(const RunOptions& options) {
    HostOptions host;
    host.savePath = options.savePath;
    host.seed = options.seed;
    host.ads = options.ads;
    host.platform = options.platform;
    GameHost game(host);
    game.engine().setProfiling(options.profile);
    if (options.autoplay) engine::log::warn("--autoplay is not available yet; the level runs without the autopilot");

    std::string start = options.scene;
    if (options.mode > 0) {
        chooseLevel(game, options);
        start = game::modeSceneName(options.mode);
    }
    game.start();
    if (!start.empty()) {
        if (!game.engine().scenes().exists(start)) {
            engine::log::error("scene {} is not in {}", start, game.content().root().string());
            return 2;
        }
        game.engine().loadScene(start);
        game.engine().frame(options.dt);
    }

    int32_t frames = options.frames;
    if (frames < 0) {
        const double seconds = options.seconds >= 0 ? options.seconds : 10.0;
        frames = static_cast<int32_t>(std::ceil(seconds / options.dt - 1e-9));
    }
    for (int32_t i = 0; i < frames && !game.services().platform().quitRequested(); ++i) game.engine().frame(options.dt);
    const std::string& scene = game.engine().activeScene().name();
    engine::log::info("headless run: {} frames of {:.4f} s in scene \"{}\"", frames, options.dt,
                      scene.empty() ? "(empty)" : scene);
    return 0;
}

}  // namespace app
