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
#include "app/run_start.h"
#include "engine/core/log.h"
#include "engine/platform/progress.h"
#include "game/progress/GameManager.h"

namespace app::autopilot {

namespace {

constexpr double kSecondsPerLevel = 900.0;  // unscaled; the longest level is timed at 240 s
constexpr double kMenuSeconds = 120.0;      // a flow run's time in the menus
constexpr float kReviveWait = 1.5f;         // unscaled seconds the revive offer gets before an end is final
constexpr int64_t kLevelLoadFrames = 10;    // by then a level run's scene has come in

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
    const double seconds = kSecondsPerLevel * s.levels + (o.autoplay == Autoplay::Flow ? kMenuSeconds : 0.0);
    s.frameCap = o.frames >= 0 ? o.frames : static_cast<int64_t>(framesFor(seconds, o.dt));
    s.ads = o.ads;
    s.platform = o.platform;
    if (!o.overlay.empty()) s.overlay = std::filesystem::absolute(o.overlay).lexically_normal().string();
    return s;
}

// The other way round: how the game starts for SETUP. A replay keeps the progress in memory, so the player's
// own stays untouched.
RunOptions startOptions(const RunSetup& s, const RunOptions& o) {
    RunOptions start = o;
    start.seed = s.seed;
    start.dt = s.dt;
    start.mode = s.mode;
    start.level = s.level;
    start.gun = s.gun;
    start.scene = s.scene;
    start.ads = s.ads;
    start.platform = s.platform;
    start.overlay = s.overlay;
    if (!o.replay.empty()) {
        start.noSave = true;
        start.savePath.clear();
    }
    return start;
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

// One run: the game, the hands and who moves them (the autopilot, or a recording), and the watch on the level.
class Run {
public:
    Run(const RunOptions& options, const LineSink& out, const LastLook& last)
        : options_(options), out_(out), last_(last) {}

    int play() {
        if (!prepare()) return 1;
        GameHost game(hostOptions(start_));
        if (!start(game)) return 1;
        Controls controls(game.engine());
        LevelWatch watch(game.engine(), setup_.seed, setup_.autoplay == Autoplay::Revive ? kReviveWait : 0.f);
        std::optional<Autopilot> pilot;
        if (!replaying()) pilot.emplace(game.engine(), controls, pilotSettings());

        for (int64_t f = 0; f < setup_.frameCap && levelsLeft_ > 0 && !lost_; ++f) {
            if (game.services().platform().quitRequested()) break;
            if (pilot)
                pilot->step();
            else if (!applyRecorded(f, controls))
                return 1;
            writer_.frame(f, controls.done());
            controls.clearDone();
            const auto began = std::chrono::steady_clock::now();
            game.engine().frame(setup_.dt);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            if (watch.afterFrame(ms)) {
                finishLevel(watch.result());
                watch.next();
            } else if (setup_.autoplay != Autoplay::Flow && f == kLevelLoadFrames && !watch.inLevel()) {
                // A level run whose scene has no level controller would only wait out its frames.
                engine::log::error("scene {} holds no level to play", game.engine().activeScene().name());
                return 1;
            }
        }
        if (!lost_ && levelsLeft_ > 0) finishLevel(unfinished(watch, setup_));
        if (last_)
            if (int code = last_(game); code != 0) return code;
        std::string error;
        if (!writer_.close(error)) {
            engine::log::error("{}", error);
            return 1;
        }
        if (!game.store().flush()) return couldNot("save the progress", game.store().lastFailure());
        return replaying() && !checkReplay(lines_, trace_, options_.replay) ? 1 : 0;
    }

private:
    bool replaying() const { return !options_.replay.empty(); }

    bool prepare() {
        std::string error;
        if (replaying() && !readTrace(options_.replay, trace_, error)) {
            engine::log::error("{}", error);
            return false;
        }
        setup_ = replaying() ? trace_.setup : setupFrom(options_);
        levelsLeft_ = setup_.levels;
        start_ = startOptions(setup_, options_);
        if (!setup_.overlay.empty() && !std::filesystem::is_directory(setup_.overlay)) {
            engine::log::error("overlay {} is not a folder", setup_.overlay);
            return false;
        }
        return true;
    }

    PilotSettings pilotSettings() const {
        PilotSettings settings;
        settings.acceptRevive = setup_.autoplay == Autoplay::Revive;
        settings.menus = setup_.autoplay == Autoplay::Flow;
        return settings;
    }

    // The progress the run begins with is part of the recording: a replay starts from the same.
    bool start(GameHost& game) {
        if (replaying())
            for (const auto& [key, value] : setup_.store) game.store().set(key, value);
        else
            setup_.store = game.store().values();
        if (startWhereAsked(game, start_) != 0) return false;  // said where it failed
        std::string error;
        if (!options_.record.empty() && !writer_.open(options_.record, setup_, error)) {
            engine::log::error("{}", error);
            return false;
        }
        return true;
    }

    bool applyRecorded(int64_t frame, Controls& controls) {
        auto it = trace_.frames.find(frame);
        if (it == trace_.frames.end()) return true;
        std::string error;
        for (const TraceOp& op : it->second)
            if (!controls.apply(op, error)) {
                engine::log::error("replay {}: frame {}: {}", options_.replay, frame, error);
                return false;
            }
        return true;
    }

    void finishLevel(const LevelResult& result) {
        const std::string line = resultLine(result);
        out_(line);
        lines_.push_back(line);
        writer_.result(line);
        --levelsLeft_;
        lost_ = result.result != "completed";
    }

    const RunOptions& options_;
    const LineSink& out_;
    const LastLook& last_;
    RunOptions start_;  // where and how the game starts: the command line's, or the recording's
    Trace trace_;
    RunSetup setup_;
    TraceWriter writer_;
    std::vector<std::string> lines_;
    int32_t levelsLeft_ = 0;
    bool lost_ = false;  // a level that was not won ends a flow run there
};

}  // namespace

void printLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int runAutoplay(const RunOptions& options, const LineSink& out, const LastLook& last) {
    return Run(options, out, last).play();
}

}  // namespace app::autopilot
