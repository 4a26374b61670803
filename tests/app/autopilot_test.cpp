// The autopilot on the test level: a looping jet, a tank driving in and an airliner crossing the line of fire
// (level 0), a tank behind a parked airliner (level 1), a truck that escapes before a fuel tank appears (level 2).
#include <fstream>
#include <sstream>

#include "autopilot_test_support.h"
#include "engine/core/log.h"

namespace app::testing {
namespace {

// Ten seeds vary the run, so the win does not hang on one lucky sequence. The capture is created
// anew for each seed, which keeps its error count to that run.
TEST(Autopilot, WinsTheTestLevelOverTenSeedsWithoutHittingACivilian) {
    for (int seed = 1; seed <= 10; ++seed) {
        engine::log::Capture log;
        const Played p = playLevel(0, seed);
        ASSERT_EQ(p.exit, 0);
        // Guards the index below: without a result, results[0] would read past the end.
        ASSERT_EQ(p.results.size(), 1u);
        const autopilot::LevelResult& r = p.results[0];
        EXPECT_EQ(r.result, "completed") << "seed " << seed;
        EXPECT_EQ(r.civilians, 0) << "seed " << seed;
        EXPECT_EQ(r.kills, r.targets);
        // Each target takes at least one rocket; misses are allowed as long as the budget holds.
        EXPECT_GE(r.rockets, r.targets);
        EXPECT_LE(r.rockets, r.budget);
        EXPECT_GT(r.time, 0.0);
        EXPECT_LT(r.time, r.limit);
        EXPECT_EQ(r.seed, static_cast<uint32_t>(seed));
        EXPECT_EQ(log.errors(), 0) << "the test level and the autopilot run cleanly";
    }
}

TEST(Autopilot, WaitsForTheAirlinerToPassBeforeFiringAtTheJet) {
    // The message counted below is looked for at debug level, so the level is raised before the
    // run.
    engine::log::setLevel("debug");
    engine::log::Capture log;
    const Played p = playLevel(0, 1);
    // Restored before the assertions, because a failing ASSERT leaves the test at once and later
    // tests would run at debug level.
    engine::log::setLevel("info");
    ASSERT_EQ(p.results.size(), 1u);
    EXPECT_EQ(p.results[0].result, "completed");
    EXPECT_GE(log.count("holding fire for a civilian at Level00/Jet/Body"), 1) << "the airliner crossed the line";
}

TEST(Autopilot, NeverFiresThroughAParkedCivilian) {
    for (int seed = 1; seed <= 3; ++seed) {
        const Played p = playLevel(1, seed);
        ASSERT_EQ(p.results.size(), 1u);
        const autopilot::LevelResult& r = p.results[0];
        // The tank stays behind the airliner, so the level can't be won; either ending will do,
        // provided no rocket was fired.
        EXPECT_TRUE(r.result == "time over" || r.result == "unfinished") << r.result;
        EXPECT_EQ(r.rockets, 0) << "seed " << seed;
        EXPECT_EQ(r.civilians, 0);
    }
}

// Plays the same level and seed twice, differing only in "revive". Declining ends as failed with 0
// kills; accepting lets the run go on to 1 kill and completion.
TEST(Autopilot, DeclinesTheReviveOfferUnlessToldToAcceptIt) {
    struct Case {
        std::vector<std::string> options;
        const char* result;
        int kills;
    };
    for (const Case& c : {Case{{"--autoplay", "--no-save"}, "failed", 0},
                          Case{{"--autoplay", "revive", "--no-save"}, "completed", 1}}) {
        const Played p = playLevel(2, 1, c.options);
        ASSERT_EQ(p.results.size(), 1u);
        EXPECT_EQ(p.results[0].result, c.result) << c.options[1];
        EXPECT_EQ(p.results[0].kills, c.kills);
    }
}

// Reads a whole file into a string; one that can't be opened gives an empty string.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares two runs of seed 6 twice over: their result lines through sameRun, and their recordings
// as text. Each run records to its own file, so the second can't overwrite the first.
TEST(Autopilot, TheSameSeedPlaysTheSameRunFrameByFrame) {
    const auto dir = scratchFolder();
    const Played a = playLevel(0, 6, {"--autoplay", "--no-save", "--record", (dir / "a.jsonl").string()});
    const Played b = playLevel(0, 6, {"--autoplay", "--no-save", "--record", (dir / "b.jsonl").string()});
    ASSERT_EQ(a.lines.size(), 1u);
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_TRUE(autopilot::sameRun(a.lines[0], b.lines[0])) << a.lines[0] << "\n" << b.lines[0];
    // The input of every frame is the same; only the wall-clock fields of the result lines may differ.
    std::string ta = contents(dir / "a.jsonl"), tb = contents(dir / "b.jsonl");
    // Searches from the end and cuts off the result line, leaving the frames. A recording without
    // one makes rfind return npos, and resize then throws, which fails the test.
    ta.resize(ta.rfind("{\"result\""));
    tb.resize(tb.rfind("{\"result\""));
    // Keeps the equality below meaningful: two nearly empty recordings would match as well.
    EXPECT_GT(std::count(ta.begin(), ta.end(), '\n'), 50);
    EXPECT_EQ(ta, tb);
}

}  // namespace
}  // namespace app::testing
