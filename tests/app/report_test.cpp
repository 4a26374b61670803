// The level report: its table from run outcomes, and the report command on the test level in child processes.
#include "autopilot_test_support.h"

namespace app::testing {
namespace {

// Tests the level report from two sides. The table is first built from hand-made outcomes, where
// each number can be worked out, and then by the game binary, which plays the fixture's levels in
// child processes and prints it. outcome() makes a run that gave a result; a run without one is
// set up by hand in the test.
report::RunOutcome outcome(int mode, int level, uint32_t seed, const char* result, int kills, int targets, int rockets,
                           int budget, double time, int limit, double health, int civilians, double wallMs,
                           double slowestMs) {
    report::RunOutcome o;
    o.mode = mode;
    o.level = level;
    o.seed = seed;
    o.ran = true;
    // The braces fill LevelResult by position. Many neighbours are plain numbers, so a swapped
    // pair would still compile; keep this list in step with the struct.
    o.result = {mode,   level, 0,     seed,   result,    kills, targets, rockets,
                budget, time,  limit, health, civilians, 100,   wallMs,  slowestMs};
    return o;
}

TEST(Report, TheTableSumsUpEachLevelOverItsSeeds) {
    // The two runs of level 0 are not next to each other, so the rows have to be grouped by mode
    // and level, not by neighbourhood.
    std::vector<report::RunOutcome> runs = {
        outcome(1, 0, 1, "completed", 2, 2, 2, 5, 11.6, 120, 0, 0, 20, 1.5),
        outcome(2, 3, 1, "time over", 1, 4, 6, 0, 150, 150, 12, 1, 40, 3),
        outcome(1, 0, 2, "completed", 2, 2, 3, 5, 13.2, 120, 1.5, 0, 30, 2.25),
    };
    // This run has a failure text and no result. It counts in the result column and the closing
    // list, but adds nothing to the ranges.
    report::RunOutcome lost;
    lost.mode = 2;
    lost.level = 3;
    lost.seed = 2;
    lost.failure = "exit 1, no result";
    runs.push_back(lost);

    // For level 0 the wall time is the mean, (20 + 30) / 2 = 25, and the slowest frame is the
    // maximum of 1.5 and 2.25. A rocket budget of 0 reads as unlimited.
    EXPECT_EQ(report::reportTable(runs),
              "| mode | level | result | kills / targets | rockets / budget | time / limit (s) | health lost | "
              "civilians hit | wall ms | slowest frame ms |\n"
              "|---|---:|---|---|---|---|---:|---:|---:|---:|\n"
              "| 1 FlyStrike | 0 | 2/2 completed | 2 / 2 | 2–3 / 5 | 11.6–13.2 / 120 | 0.0–1.5 | 0 | 25 | 2.25 |\n"
              "| 2 TankMode | 3 | 1 no result, 1 time over | 1 / 4 | 6 / unlimited | 150.0 / 150 | 12.0 | 1 | 40 | "
              "3.00 |\n"
              "\n4 runs, 2 completed. Not completed: TankMode 3 seed 1: time over; TankMode 3 seed 2: exit 1, no "
              "result.\n");
    EXPECT_FALSE(report::allCompleted(runs));
    runs.resize(1);
    EXPECT_TRUE(report::allCompleted(runs));
}

TEST(Report, PlaysTheTestLevelInParallelProcessesAndTabulatesThem) {
    const report::ChildResult all =
        runGame({"--log", "off", "report", "--overlay", kFixture, "--seeds", "2", "--jobs", "3"});
    // Three levels with two seeds make the 6 runs; one lost run is enough for exit code 1.
    EXPECT_EQ(all.exitCode, 1) << "levels 1 and 2 are lost by design\n" << all.err;
    for (const char* row : {"| 1 FlyStrike | 0 | 2/2 completed | 2 / 2 | 2 / 5 | ",
                            "| 1 FlyStrike | 1 | 2/2 time over | 0 / 1 | 0 / 3 | 30.0 / 30 | ",
                            "| 1 FlyStrike | 2 | 2/2 failed | 0 / 1 | 0 / unlimited | "})
        EXPECT_NE(all.out.find(row), std::string::npos) << row << "\nin\n" << all.out;
    EXPECT_NE(all.out.find("\n6 runs, 2 completed. Not completed: FlyStrike 1 seed 1: time over;"), std::string::npos)
        << all.out;

    // Without --seeds a level is played three times, hence 3 runs for the single level 0.
    const report::ChildResult won = runGame({"--log", "off", "report", "--overlay", kFixture, "--levels", "0-0"});
    EXPECT_EQ(won.exitCode, 0) << won.out << won.err;
    EXPECT_NE(won.out.find("\n3 runs, 3 completed.\n"), std::string::npos) << won.out;
}

TEST(Report, WithNoLevelToPlayItSaysSoAndFails) {
    const report::ChildResult r = runGame({"report", "--overlay", kFixture, "--levels", "5-7"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("no level to play"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace app::testing
