#include "app/headless_runner.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/platform/progress_store.h"
#include "engine/scene/engine.h"
#include "game/register_game_types.h"

#include <cmath>

namespace app {
namespace {

// Coalesces the frame's store writes into one atomic save at the end of the frame.
class ProgressSaver : public engine::Subsystem {
public:
    explicit ProgressSaver(engine::ProgressStore& store) : store_(store) {}
    void endFrame(engine::Engine&) override { store_.flush(); }

private:
    engine::ProgressStore& store_;
};

}  // namespace

int runHeadless(const RunOptions& options) {
    engine::random().seed(options.seed);
    engine::ProgressStore store(options.savePath.empty() ? engine::defaultProgressPath() : options.savePath);
    store.load();
    store.setCoalescing(true);

    engine::Engine engine;
    game::registerGameTypes(engine.registry());
    ProgressSaver saver(store);
    engine.addSubsystem(saver);
    engine.startFirstScene();

    int32_t frames = options.frames;
    if (frames < 0) {
        const double seconds = options.seconds >= 0 ? options.seconds : 10.0;
        frames = static_cast<int32_t>(std::ceil(seconds / options.dt - 1e-9));
    }
    engine.runFrames(frames, options.dt);
    store.flush();
    const std::string& scene = engine.activeScene().name();
    engine::log::info("headless run: {} frames of {:.4f} s in scene \"{}\"", frames, options.dt,
                      scene.empty() ? "(empty)" : scene);
    return 0;
}

}  // namespace app
