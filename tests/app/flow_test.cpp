// The autopilot through the menus: consent, main menu, weapon screen, level selection, the next unlocked level.
#include "app/game_host.h"
#include "autopilot_test_support.h"
#include "engine/platform/progress_store.h"
#include "game/level/GamePlay.h"

namespace app::testing {
namespace {

// Plays the autopilot through the menus with a save file, then opens that file as a ProgressStore
// to see what the run left behind. flow() puts the command line together and play() runs it in
// this process, returning the exit code and the parsed result lines. Two tests use the fixture's
// level; the last uses the content's own scene and takes the expected rewards from
// flyStrikeRewards(), so it follows changes to the content.
Played flow(const std::filesystem::path& save, int levels, std::vector<std::string> more = {}, bool testLevel = true) {
    std::vector<std::string> args = {"--headless", "--autoplay",  "flow",  "--levels", std::to_string(levels),
                                     "--save",     save.string(), "--log", "off"};
    if (testLevel) args.insert(args.end(), {"--overlay", kFixture});
    args.insert(args.end(), more.begin(), more.end());
    return play(args);
}

// The rewards of the levels of the content's "FlyStrike" (none when that scene holds no level).
std::vector<int32_t> flyStrikeRewards() {
    HostOptions options;
    options.memoryStore = true;
    GameHost host(options);
    engine::Scene scratch(host.engine(), "FlyStrike", -1);
    std::vector<int32_t> rewards;
    // A scene that cannot be built, or one without a GamePlay, gives an empty list, which the
    // caller's size check turns into a failure.
    if (!host.engine().scenes().build("FlyStrike", scratch)) return rewards;
    if (const auto* controller = scratch.findObjectOfType<game::GamePlay>(true))
        for (const auto& stats : controller->_levelstats) rewards.push_back(stats.LevelReward);
    return rewards;
}

TEST(Flow, FromAWipedStoreToTheFirstLevelWonWithItsRewardAndUnlock) {
    const auto dir = scratchFolder();
    const auto save = dir / "progress.json";
    // The run must begin without a save file, or values left from before could satisfy the checks
    // below.
    ASSERT_FALSE(std::filesystem::exists(save));
    const Played p = flow(save, 1, {"--record", (dir / "flow.jsonl").string()});
    EXPECT_EQ(p.exit, 0);
    ASSERT_EQ(p.results.size(), 1u);
    EXPECT_EQ(p.results[0].result, "completed");
    EXPECT_EQ(p.results[0].mode, 1);
    EXPECT_EQ(p.results[0].level, 0);

    // A new store object loaded from the path shows what reached the disk, not what the run held
    // in memory.
    engine::ProgressStore store(save.string());
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.get("accept"), 1) << "the consent was given";
    EXPECT_EQ(store.get("Cash"), 400) << "the reward of level 0";
    EXPECT_EQ(store.get("UnlockedLevel1"), 1) << "level 1 is open";
    EXPECT_EQ(store.get("counter"), 1);

    // The menus replay too, from the wiped store the recording began with.
    const Played replayed = play({"--replay", (dir / "flow.jsonl").string(), "--log", "off"});
    EXPECT_EQ(replayed.exit, 0);
    ASSERT_EQ(replayed.lines.size(), 1u);
    // lines[0] exists on both sides: play() adds one result for each line, and the sizes were
    // asserted above.
    EXPECT_TRUE(autopilot::sameRun(p.lines[0], replayed.lines[0]));
}

TEST(Flow, GoesOnToTheNextLevelAndStopsWhereOneIsLost) {
    const auto save = scratchFolder() / "progress.json";
    const Played p = flow(save, 3);
    // A lost level ends the flow but is not an error of the run, so the exit code stays 0.
    EXPECT_EQ(p.exit, 0);
    ASSERT_EQ(p.results.size(), 2u) << "level 1 is lost, so level 2 is not played";
    EXPECT_EQ(p.results[0].level, 0);
    EXPECT_EQ(p.results[0].result, "completed");
    EXPECT_EQ(p.results[1].level, 1);
    EXPECT_EQ(p.results[1].result, "time over");
    engine::ProgressStore store(save.string());
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.get("UnlockedLevel1"), 1);
    // The lost level pays nothing, so the cash is still the 400 of level 0.
    EXPECT_EQ(store.get("Cash"), 400);
}

// The real thing: through the menus into the first FlyStrike level, won, and on to the second.
TEST(Flow, ThroughTheRealFirstLevelOfFlyStrike) {
    const std::vector<int32_t> rewards = flyStrikeRewards();
    ASSERT_GE(rewards.size(), 2u) << "content/scenes/FlyStrike.json holds its levels";
    const auto save = scratchFolder() / "progress.json";
    const Played p = flow(save, 2, {}, false);
    EXPECT_EQ(p.exit, 0);
    ASSERT_EQ(p.results.size(), 2u) << "level 1 starts from the complete dialog's next button";
    EXPECT_EQ(p.results[0].result, "completed");
    EXPECT_EQ(p.results[0].level, 0);
    EXPECT_EQ(p.results[1].level, 1);
    // The outcome of the second level is left open and the expected progress follows from it: won,
    // both rewards and unlock 2; not won, the first reward and unlock 1.
    const bool secondWon = p.results[1].result == "completed";
    engine::ProgressStore store(save.string());
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.get("Cash"), rewards[0] + (secondWon ? rewards[1] : 0));
    EXPECT_EQ(store.get("UnlockedLevel1"), secondWon ? 2 : 1);
}

}  // namespace
}  // namespace app::testing
