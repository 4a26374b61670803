#include "app/headless_runner.h"

#include <cmath>

#include "app/game_host.h"
#include "app/run_start.h"
#include "engine/core/log.h"

namespace app {

int runHeadless(const RunOptions& options) {
    GameHost game(hostOptions(options));
    if (options.autoplay) engine::log::warn("--autoplay is not available yet; the level runs without the autopilot");
    if (!startWhereAsked(game, options)) return 2;
    const int32_t frames = framesAsked(options, static_cast<int32_t>(std::ceil(10.0 / options.dt - 1e-9)));
    for (int32_t i = 0; i < frames && !game.services().platform().quitRequested(); ++i) game.engine().frame(options.dt);
    const std::string& scene = game.engine().activeScene().name();
    engine::log::info("headless run: {} frames of {:.4f} s in scene \"{}\"", frames, options.dt,
                      scene.empty() ? "(empty)" : scene);
    return 0;
}

}  // namespace app
