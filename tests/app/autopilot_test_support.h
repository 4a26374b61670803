// Runs of the game's own command line in this process (the autopilot on the test level of
// tests/fixtures/autopilot) and, for what needs a process of its own, of the game binary.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/autopilot/autoplay_run.h"
#include "app/autopilot/level_watch.h"
#include "app/report/child_process.h"
#include "app/report/report_table.h"
#include "app/run_options.h"
#include "game/progress/GameManager.h"

namespace app::testing {

inline const std::string kFixture = FP_AUTOPILOT_FIXTURE;
inline const std::string kGame = FP_GAME_BINARY;

/// How an autopilot run went: its exit code and result lines, read back.
struct Played {
    int exit = -1;
    std::vector<std::string> lines;
    std::vector<autopilot::LevelResult> results;
};

/// ARGS parsed as the command line and played in this process, as a fresh process would start.
inline Played play(std::vector<std::string> args) {
    args.insert(args.begin(), "firingpoint");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    RunOptions options;
    Played p;
    p.exit = parseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
    if (p.exit >= 0) return p;
    game::GameManager::resetGlobals();
    p.exit = autopilot::runAutoplay(options, [&](const std::string& line) { p.lines.push_back(line); });
    for (const std::string& line : p.lines) {
        autopilot::LevelResult r;
        EXPECT_TRUE(report::parseResultLine(line, r)) << line;
        p.results.push_back(r);
    }
    return p;
}

/// The autopilot in level LEVEL of the test level scene with SEED; MORE are further options.
inline Played playLevel(int level, int seed, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {
        "--headless", "--mode", "1",     "--level", std::to_string(level), "--seed", std::to_string(seed),
        "--overlay",  kFixture, "--log", "off"};
    if (more.empty()) more = {"--autoplay", "--no-save"};
    args.insert(args.end(), more.begin(), more.end());
    return play(args);
}

/// A fresh folder for this test's files.
inline std::filesystem::path scratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               ("firingpoint-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// The game binary run with ARGS in a process of its own.
inline report::ChildResult runGame(const std::vector<std::string>& args) {
    return report::runChildren(kGame, {args}, 1).front();
}

}  // namespace app::testing
