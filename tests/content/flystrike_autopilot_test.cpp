// Every FlyStrike level is won by the autopilot with the starter launcher over seeds 1–3, inside its time and
// rocket budget, without a civilian hit and without a warning in the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autopilot/autoplay_run.h"
#include "app/report/report_table.h"
#include "app/run_options.h"
#include "engine/core/log.h"
#include "game/progress/GameManager.h"

namespace {

// ARGS as the command line, played in this process as a fresh process would start; the run's result lines.
std::vector<app::autopilot::LevelResult> play(std::vector<std::string> args) {
    args.insert(args.begin(), "firingpoint");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    app::RunOptions options;
    std::vector<app::autopilot::LevelResult> results;
    if (app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), options) >= 0) {
        ADD_FAILURE() << "the command line was refused";
        return results;
    }
    game::GameManager::resetGlobals();
    const int exit = app::autopilot::runAutoplay(options, [&](const std::string& line) {
        app::autopilot::LevelResult r;
        EXPECT_TRUE(app::report::parseResultLine(line, r)) << line;
        results.push_back(r);
    });
    EXPECT_EQ(exit, 0);
    game::GameManager::resetGlobals();
    return results;
}

class FlyStrikeAutopilot : public ::testing::TestWithParam<int32_t> {};

TEST_P(FlyStrikeAutopilot, WinsWithTheStarterLauncherInsideItsBudgetsOverThreeSeeds) {
    const int32_t level = GetParam();
    for (int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::log::Capture log;
        const auto results = play({"--headless", "--autoplay", "--mode", "1", "--level", std::to_string(level), "--gun",
                                   "0", "--seed", std::to_string(seed), "--no-save"});
        ASSERT_EQ(results.size(), 1u);
        const auto& r = results[0];
        EXPECT_EQ(r.result, "completed");
        EXPECT_EQ(r.civilians, 0);
        EXPECT_EQ(r.kills, r.targets);
        EXPECT_TRUE(r.limit == 0 || r.time <= r.limit) << r.time << " s of " << r.limit;
        EXPECT_TRUE(r.budget == 0 || r.rockets <= r.budget) << r.rockets << " rockets of " << r.budget;
        int problems = 0;
        for (const std::string& line : log.lines())
            problems += line.rfind("warning", 0) == 0 || line.rfind("error", 0) == 0;
        EXPECT_EQ(problems, 0) << ::testing::PrintToString(log.lines());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FlyStrikeAutopilot, ::testing::Range(0, 11),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
