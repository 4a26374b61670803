/*
 * Steps the game a set number of times with a constant time step, unless startWhereAsked() returns
 * a non-zero code, which ends the run first.
 */
#include "app/headless_runner.h"

#include "app/game_host.h"
#include "app/run_start.h"
#include "engine/core/log.h"

namespace app {

int runHeadless(const RunOptions& options) {
    GameHost game(hostOptions(options));
    if (int code = startWhereAsked(game, options); code != 0) return code;
    const int32_t frames = options.frames >= 0 ? options.frames : 0;
    // A quit request is checked before each frame, so one already made runs none.
    for (int32_t i = 0; i < frames && !game.services().platform().quitRequested(); ++i) game.engine().frame(options.dt);
    const std::string& scene = game.engine().activeScene().name();
    engine::log::info("headless run: {} frames of {:.4f} s in scene \"{}\"", frames, options.dt,
                      scene.empty() ? "(empty)" : scene);
    return finishRun(game);
}

}  // namespace app
