// The autopilot through the menus: consent, main menu, weapon screen, level selection, the next unlocked level.
#include "app/game_host.h"
#include "autopilot_test_support.h"
#include "engine/platform/progress_store.h"
#include "game/level/GamePlay.h"

namespace app::testing {
namespace {

Played flow(const std::filesystem::path& save, int levels, std::vector<std::string> more = {}, bool testLevel = true) {
    std::vector<std::string> args = {"--headless", "--autoplay",  "flow",  "--levels", std::to_string(levels),
                                     "--save",     save.string(), "--log", "off"};
    if (testLevel) args.insert(args.end(), {"--overlay", kFixture});
    args.insert(args.end(), more.begin(), more.end());
    return play(args);
}

// The reward of the first level of the content's "FlyStrike", or -1 while that scene holds no level.
int32_t firstFlyStrikeReward() {
    HostOptions options;
    options.memoryStore = true;
    GameHost host(options);
    engine::Scene scratch(host.engine(), "FlyStrike", -1);
    if (!host.engine().scenes().build("FlyStrike", scratch)) return -1;
    const auto* controller = scratch.findObjectOfType<game::GamePlay>(true);
    if (!controller || controller->_levelstats.empty()) return -1;
    return controller->_levelstats.front().LevelReward;
}

TEST(Flow, FromAWipedStoreToTheFirstLevelWonWithItsRewardAndUnlock) {
    const auto dir = scratchFolder();
    const auto save = dir / "progress.json";
    ASSERT_FALSE(std::filesystem::exists(save));
    const Played p = flow(save, 1, {"--record", (dir / "flow.jsonl").string()});
    EXPECT_EQ(p.exit, 0);
    ASSERT_EQ(p.results.size(), 1u);
    EXPECT_EQ(p.results[0].result, "completed");
    EXPECT_EQ(p.results[0].mode, 1);
    EXPECT_EQ(p.results[0].level, 0);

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
    EXPECT_TRUE(autopilot::sameRun(p.lines[0], replayed.lines[0]));
}

TEST(Flow, GoesOnToTheNextLevelAndStopsWhereOneIsLost) {
    const auto save = scratchFolder() / "progress.json";
    const Played p = flow(save, 3);
    EXPECT_EQ(p.exit, 0);
    ASSERT_EQ(p.results.size(), 2u) << "level 1 is lost, so level 2 is not played";
    EXPECT_EQ(p.results[0].level, 0);
    EXPECT_EQ(p.results[0].result, "completed");
    EXPECT_EQ(p.results[1].level, 1);
    EXPECT_EQ(p.results[1].result, "time over");
    engine::ProgressStore store(save.string());
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.get("UnlockedLevel1"), 1);
    EXPECT_EQ(store.get("Cash"), 400);
}

// Once the chapter's levels are content, the flow runs through the real first level and on to the second.
TEST(Flow, ThroughTheRealFirstLevelOfFlyStrike) {
    const int32_t reward = firstFlyStrikeReward();
    if (reward < 0) GTEST_SKIP() << "content/scenes/FlyStrike.json holds no level yet";
    const auto save = scratchFolder() / "progress.json";
    const Played p = flow(save, 2, {}, false);
    EXPECT_EQ(p.exit, 0);
    ASSERT_EQ(p.results.size(), 2u) << "level 1 starts from the complete dialog's next button";
    EXPECT_EQ(p.results[0].result, "completed");
    EXPECT_EQ(p.results[0].level, 0);
    EXPECT_EQ(p.results[1].level, 1);
    engine::ProgressStore store(save.string());
    ASSERT_TRUE(store.load());
    EXPECT_GE(store.get("Cash"), reward);
    EXPECT_GE(store.get("UnlockedLevel1"), 1);
}

}  // namespace
}  // namespace app::testing
