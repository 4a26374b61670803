#include "app/autopilot/autoplay_run.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/controls.h"
#include "app/autopilot/level_watch.h"
#include "app/autopilot/trace.h"
#include "app/game_host.h"
#include "app/headless_runner.h"
#include "engine/core/log.h"
#include "engine/platform/progress.h"
#include "game/progress/GameManager.h"

namespace app::autopilot {

namespace {

constexpr double kSecondsPerLevel = 900.0;  // unscaled; the longest level is timed at 240 s
constexpr double kMenuSeconds = 120.0;      // a flow run's time in the menus
constexpr float kReviveWait = 1.5f;         // unscaled seconds the revive offer gets before an end is final

RunSetup setupFrom(const RunOptions& o) {
    RunSetup s;
    s.seed = o.seed;
    s.dt = o.dt;
    s.mode = o.mode;
    s.level = o.level;
    s.gun = o.gun;
    s.scene = o.scene;
    s.autoplay = o.autoplay;
    s.levels = o.autoplay == Autoplay::Flow ? o.levels : 1;
    s.frameCap = framesToRun(o.frames, o.seconds, o.dt,
                             kSecondsPerLevel * s.levels + (o.autoplay == Autoplay::Flow ? kMenuSeconds : 0.0));
    s.ads = o.ads;
    s.platform = o.platform;
    if (!o.overlay.empty()) s.overlay = std::filesystem::absolute(o.overlay).lexically_normal().string();
    return s;
}

// The run ran out of frames in the middle of a level, or before one began.
LevelResult unfinished(const LevelWatch& watch, const RunSetup& setup) {
    LevelResult r;
    if (watch.inLevel()) {
        r = watch.result();
    } else {
        r.seed = setup.seed;
        r.mode = setup.mode > 0 ? setup.mode : game::GameManager::Mode;
        r.level = setup.mode > 0 ? setup.level : engine::progress().get("SelectedLevel");
        r.gun = engine::progress().get("SelectedGun");
    }
    r.result = "unfinished";
    return r;
}

bool checkReplay(const std::vector<std::string>& played, const Trace& trace, const std::string& file) {
    bool same = played.size() == trace.results.size();
    for (size_t i = 0; same && i < played.size(); ++i) same = sameRun(played[i], trace.results[i]);
    if (same) return true;
    engine::log::error("replay {}: the run ended differently from its recording", file);
    for (size_t i = 0; i < std::max(played.size(), trace.results.size()); ++i)
        engine::log::error("  recorded {}\n  replayed {}", i < trace.results.size() ? trace.results[i] : "(nothing)",
                           i < played.size() ? played[i] : "(nothing)");
    return false;
}

}  // namespace

void printLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int runAutoplay(const RunOptions& options, const LineSink& out) {
    const bool replaying = !options.replay.empty();
    Trace trace;
    std::string error;
    if (replaying && !readTrace(options.replay, trace, error)) {
        engine::log::error("{}", error);
        return 1;
    }
    RunSetup setup = replaying ? trace.setup : setupFrom(options);

    HostOptions host;
    host.savePath = options.savePath;
    host.memoryStore = replaying || options.noSave;  // a replay never touches the player's progress
    host.seed = setup.seed;
    host.ads = setup.ads;
    host.platform = setup.platform;
    host.overlayRoot = setup.overlay;
    if (!setup.overlay.empty() && !std::filesystem::is_directory(setup.overlay)) {
        engine::log::error("overlay {} is not a folder", setup.overlay);
        return 1;
    }
    GameHost game(host);
    engine::Engine& engine = game.engine();
    if (replaying)
        for (const auto& [key, value] : setup.store) game.store().set(key, value);
    else
        setup.store = game.store().values();

    if (!startRun(game, setup.mode, setup.level, setup.gun, setup.scene)) return 1;

    TraceWriter writer;
    if (!options.record.empty() && !writer.open(options.record, setup, error)) {
        engine::log::error("{}", error);
        return 1;
    }
    Controls controls(engine);
    std::optional<Autopilot> pilot;
    if (!replaying) {
        PilotSettings settings;
        settings.acceptRevive = setup.autoplay == Autoplay::Revive;
        settings.menus = setup.autoplay == Autoplay::Flow;
        pilot.emplace(engine, controls, settings);
    }
    LevelWatch watch(engine, setup.seed, setup.autoplay == Autoplay::Revive ? kReviveWait : 0.f);

    std::vector<std::string> lines;
    int32_t levelsLeft = setup.levels;
    bool diverged = false;
    bool lost = false;  // a level that was not won ends a flow run there
    for (int64_t f = 0; f < setup.frameCap && levelsLeft > 0 && !lost && !game.services().platform().quitRequested();
         ++f) {
        if (replaying) {
            if (auto it = trace.frames.find(f); it != trace.frames.end())
                for (const TraceOp& op : it->second)
                    if (!diverged && !controls.apply(op, error)) {
                        engine::log::error("replay {}: frame {}: {}", options.replay, f, error);
                        diverged = true;
                    }
            if (diverged) break;
        } else {
            pilot->step();
        }
        writer.frame(f, controls.done());
        controls.clearDone();

        const auto began = std::chrono::steady_clock::now();
        engine.frame(setup.dt);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        if (!watch.afterFrame(ms)) continue;
        const std::string line = resultLine(watch.result());
        out(line);
        lines.push_back(line);
        writer.result(line);
        --levelsLeft;
        lost = watch.result().result != "completed";
        watch.next();
    }
    if (!diverged && !lost && levelsLeft > 0) {
        const std::string line = resultLine(unfinished(watch, setup));
        out(line);
        lines.push_back(line);
        writer.result(line);
    }
    if (!writer.close(error)) {
        engine::log::error("{}", error);
        return 1;
    }
    if (replaying && (diverged || !checkReplay(lines, trace, options.replay))) return 1;
    return 0;
}

}  // namespace app::autopilot
