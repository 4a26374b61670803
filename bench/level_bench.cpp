// Levels played headless, the whole game as --headless runs it: each FlyStrike level (the chapter authored so
// far) from the objective's start for a minute of game time, with nobody at the controls, and with the
// autopilot playing it (shots, chase camera, blasts). The figure that matters is x_realtime: game seconds per
// wall second spent in the game's frames (the autopilot's own looking and deciding is left out); the reference
// is real time itself, and the goal 400 or more on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/controls.h"
#include "app/game_host.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/level/GamePlay.h"
#include "game/progress/GameManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kFrames = 3600;  // a minute of game time
constexpr int32_t kFlyStrike = 1;

app::HostOptions memoryHost() {
    app::HostOptions o;
    o.memoryStore = true;
    return o;
}

// Level LEVEL of MODE started as level selection starts it, with its objective dialog dismissed.
struct LevelRun {
    explicit LevelRun(int32_t mode, int32_t level) {
        engine::log::setLevel("warn");
        game::GameManager::resetGlobals();
        host.store().set("SelectedMode", mode);
        host.store().set("SelectedLevel", level);
        host.store().set("SelectedGun", 0);
        game::GameManager::Mode = mode;
        game::GameManager::sceneno = mode;
        host.start();
        host.engine().loadScene(std::string(game::modeSceneName(mode)));
        host.engine().runFrames(2, kFrame);
        engine::SceneObject* start = host.engine().activeScene().find("Game/Dialogs/ObjectiveDG/Panel/StartButton");
        auto* button = start ? start->getComponent<engine::Button>() : nullptr;
        started = button && button->click();
    }
    ~LevelRun() { game::GameManager::resetGlobals(); }

    app::GameHost host{memoryHost()};
    bool started = false;
};

// One frame of the game, its wall time added to SPENT.
void timedFrame(LevelRun& run, double& spent) {
    const auto began = std::chrono::steady_clock::now();
    run.host.engine().frame(kFrame);
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void report(benchmark::State& state, double spent) {
    state.counters["x_realtime"] = static_cast<double>(state.iterations()) * kFrame / spent;
}

void FlyStrikeLevelUnattended(benchmark::State& state) {
    LevelRun run(kFlyStrike, static_cast<int32_t>(state.range(0)));
    if (!run.started) state.SkipWithError("the level did not start");
    double spent = 0;
    for (auto _ : state) timedFrame(run, spent);
    report(state, spent);
}
BENCHMARK(FlyStrikeLevelUnattended)->ArgName("level")->DenseRange(0, 10)->Iterations(kFrames);

void FlyStrikeLevelAutoplayed(benchmark::State& state) {
    LevelRun run(kFlyStrike, static_cast<int32_t>(state.range(0)));
    if (!run.started) state.SkipWithError("the level did not start");
    app::autopilot::Controls controls(run.host.engine());
    app::autopilot::Autopilot pilot(run.host.engine(), controls, app::autopilot::PilotSettings{});
    double spent = 0;
    for (auto _ : state) {
        pilot.step();
        timedFrame(run, spent);
    }
    report(state, spent);
}
BENCHMARK(FlyStrikeLevelAutoplayed)->ArgName("level")->DenseRange(0, 10)->Iterations(kFrames);

}  // namespace
