#include "app/headless_runner.h"

#include <cmath>

#include "app/game_host.h"
#include "engine/core/log.h"
#include "engine/platform/progress_store.h"
#include "game/progress/GameManager.h"

namespace app {

bool startRun(GameHost& game, int32_t mode, int32_t level, int32_t gun, const std::string& scene) {
    std::string start = scene;
    if (mode > 0) {
        auto& store = game.store();
        store.set("SelectedMode", mode);
        store.set("SelectedLevel", level);
        if (gun >= 0) store.set("SelectedGun", gun);
        game::GameManager::Mode = mode;
        game::GameManager::sceneno = mode;
        game::GameManager::NextBtn = false;
        start = game::modeSceneName(mode);
    }
    game.start();
    if (start.empty()) return true;
    if (!game.engine().scenes().exists(start)) {
        engine::log::error("scene {} is not in {}", start, game.content().root().string());
        return false;
    }
    game.engine().loadScene(start);
    return true;
}

int64_t framesToRun(int32_t frames, double seconds, float dt, double defaultSeconds) {
    if (frames >= 0) return frames;
    return static_cast<int64_t>(std::ceil((seconds >= 0 ? seconds : defaultSeconds) / dt - 1e-9));
}

int runHeadless(const RunOptions& options) {
    HostOptions host;
    host.savePath = options.savePath;
    host.memoryStore = options.noSave;
    host.seed = options.seed;
    host.ads = options.ads;
    host.platform = options.platform;
    host.overlayRoot = options.overlay;
    GameHost game(host);

    if (!startRun(game, options.mode, options.level, options.gun, options.scene)) return 1;
    if (options.mode > 0 || !options.scene.empty()) game.engine().frame(options.dt);

    const int64_t frames = framesToRun(options.frames, options.seconds, options.dt, 10.0);
    for (int64_t i = 0; i < frames && !game.services().platform().quitRequested(); ++i) game.engine().frame(options.dt);
    const std::string& scene = game.engine().activeScene().name();
    engine::log::info("headless run: {} frames of {:.4f} s in scene \"{}\"", frames, options.dt,
                      scene.empty() ? "(empty)" : scene);
    return 0;
}

}  // namespace app
