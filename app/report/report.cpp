/*
 * Plans the runs, plays each in a child process and sums up what they print. plan lists one
 * RunOutcome per mode, level and seed; runReport turns each into arguments, has runChildren start
 * this program's own executable with them, and reads the results back by position, so runs, args
 * and children must keep the same order. The table goes to standard output, errors to the log.
 */
#include "app/report/report.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/game_host.h"
#include "app/report/child_process.h"
#include "app/report/report_table.h"
#include "engine/core/log.h"
#include "game/level/GamePlay.h"
#include "game/progress/GameManager.h"

namespace app::report {

namespace {

// How many levels the scene of MODE holds (0 when it has no level controller or no such scene).
int32_t levelsIn(GameHost& host, int32_t mode) {
    engine::Engine& engine = host.engine();
    const std::string name = game::modeSceneName(mode);
    if (!engine.scenes().exists(name)) return 0;
    // The scene is built into a local Scene just to count its controller's levels, and is
    // destroyed on return.
    engine::Scene scratch(engine, name, -1);
    if (!engine.scenes().build(name, scratch)) return 0;
    const auto* controller = scratch.findObjectOfType<game::GamePlay>(true);
    return controller ? static_cast<int32_t>(controller->_levelstats.size()) : 0;
}

std::vector<RunOutcome> plan(const RunOptions& options) {
    HostOptions scratch;
    scratch.memoryStore = true;
    // The children get the same overlay through childArgs, so the levels counted here are those of
    // the scenes they play.
    scratch.overlayRoot = options.overlay;
    GameHost host(scratch);
    host.content().loadBuildList();
    const ReportOptions& r = options.report;
    std::vector<RunOutcome> runs;
    for (int32_t mode = 1; mode <= 4; ++mode) {
        if (r.mode != 0 && mode != r.mode) continue;
        const int32_t count = levelsIn(host, mode);
        // LAST is clamped to the scene: with 10 levels, -1 and 20 both give 9. With no levels it
        // is -1, and a loop from level 0 adds nothing.
        const int32_t last = r.lastLevel < 0 ? count - 1 : std::min(r.lastLevel, count - 1);
        for (int32_t level = r.firstLevel; level <= last; ++level)
            for (int32_t seed = 1; seed <= r.seeds; ++seed) {
                RunOutcome& o = runs.emplace_back();
                o.mode = mode;
                o.level = level;
                o.seed = static_cast<uint32_t>(seed);
            }
    }
    return runs;
}

std::vector<std::string> childArgs(const RunOutcome& run, const RunOptions& options) {
    std::vector<std::string> args = {"--headless", "--autoplay",
                                     "--mode",     std::to_string(run.mode),
                                     "--level",    std::to_string(run.level),
                                     "--gun",      std::to_string(options.report.gun),
                                     "--seed",     std::to_string(run.seed),
                                     "--no-save",  "--log",
                                     "error"};
    if (!options.overlay.empty()) {
        args.push_back("--overlay");
        // Made absolute so that the path does not depend on a working directory.
        args.push_back(std::filesystem::absolute(options.overlay).string());
    }
    return args;
}

// The child's result line: the last line of its output that reads as one.
void readOutcome(const ChildResult& child, RunOutcome& run) {
    std::istringstream lines(child.out);
    std::string line;
    while (std::getline(lines, line))
        if (parseResultLine(line, run.result)) run.ran = true;
    // A result line counts whatever the exit code was; the failure text is for a child that
    // printed none.
    if (run.ran) return;
    run.failure = child.exitCode < 0 ? "did not finish" : "exit " + std::to_string(child.exitCode) + ", no result";
    // The log gets the first line of the child's error text; without a newline, find gives npos
    // and substr keeps it all.
    const std::string err = child.err.substr(0, child.err.find('\n'));
    engine::log::error("report: {} level {} seed {}: {}{}{}", game::modeSceneName(run.mode), run.level, run.seed,
                       run.failure, err.empty() ? "" : ": ", err);
}

}  // namespace

int runReport(const RunOptions& options) {
    std::vector<RunOutcome> runs = plan(options);
    if (runs.empty()) {
        engine::log::error("report: no level to play (no mode scene holds one in the range asked for)");
        return 1;
    }
    const std::string self = selfPath();
    if (self.empty()) {
        engine::log::error("report: cannot find this program's own path to start the runs");
        return 1;
    }
    std::vector<std::vector<std::string>> args;
    for (const RunOutcome& run : runs) args.push_back(childArgs(run, options));
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
    const int jobs = options.report.jobs > 0 ? options.report.jobs
                                             : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<ChildResult> children = runChildren(self, args, jobs);
    for (size_t i = 0; i < runs.size(); ++i) readOutcome(children[i], runs[i]);
    std::fputs(reportTable(runs).c_str(), stdout);
    return allCompleted(runs) ? 0 : 1;
}

}  // namespace app::report
