#include "app/headless_runner.h"

#include "app/game_host.h"
#include "app/run_start.h"
#include "engine/core/log.h"

namespace app {

int runHeadless(const RunOptions& options) {
    GameHost game(hostOptions(options));
    if (options.autoplay) engine::log::warn("--autoplay is not available yet; the level runs without the autopilot");
    if (int code = startWhereAsked(game, options)) return code;
    // Ten seconds when no length is given; the frame time is at least 0.0001 s, so this fits.
    const int32_t frames = framesAsked(options, static_cast<int32_t>(framesFor(10.0, options.dt)));
    for (int32_t i = 0; i < frames && !game.services().platform().quitRequested(); ++i) game.engine().frame(options.dt);
    const std::string& scene = game.engine().activeScene().name();
    engine::log::info("headless run: {} frames of {:.4f} s in scene \"{}\"", frames, options.dt,
                      scene.empty() ? "(empty)" : scene);
    if (!game.store().flush()) return couldNot("save the progress", game.store().lastFailure());
    return 0;
}

}  // namespace app
