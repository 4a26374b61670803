/*
 * Checks state that the manager keeps for the whole process: its starting values, the one
 * registered instance, and that mode and flags outlast a scene load. Because this state is static,
 * the fixture resets it on both sides of each test. The last test needs no engine and checks only
 * how a mode number becomes a scene name.
 */
#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "game/progress/GameManager.h"
#include "game/register_game_types.h"

namespace {

using game::GameManager;

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::resetGlobals();
        game::registerGameTypes(engine::Registry::global());
    }
    void TearDown() override { GameManager::resetGlobals(); }
    engine::Engine engine;
};

TEST_F(GameManagerTest, GlobalsStartAtProcessStartValues) {
    EXPECT_EQ(GameManager::Mode, 0);
    EXPECT_EQ(GameManager::sceneno, 0);
    EXPECT_FALSE(GameManager::NextBtn);
    EXPECT_TRUE(GameManager::sound);
    EXPECT_FALSE(GameManager::instance);
}

TEST_F(GameManagerTest, FirstLiveInstanceRegistersAndAtMostOneIsRegistered) {
    auto& first = engine.activeScene().createObject("GM1").addComponent<GameManager>();
    EXPECT_EQ(GameManager::instance.get(), &first);

    engine.activeScene().createObject("GM2").addComponent<GameManager>();
    EXPECT_EQ(GameManager::instance.get(), &first);

    // One frame runs before the check so that the destruction has taken effect. The slot is then
    // empty: GM2, still alive, is not promoted, and only a newly added manager takes it.
    engine.destroy(first.object());
    engine.frame(0.02f);
    EXPECT_FALSE(GameManager::instance);
    auto& third = engine.activeScene().createObject("GM3").addComponent<GameManager>();
    EXPECT_EQ(GameManager::instance.get(), &third);
}

TEST_F(GameManagerTest, GlobalsSurviveSceneLoads) {
    engine.scenes().setBuildList({"A", "B"});
    engine.scenes().addBuilder("A", [](engine::Scene&) {});
    engine.scenes().addBuilder("B", [](engine::Scene&) {});
    GameManager::Mode = 3;
    GameManager::NextBtn = true;
    engine.loadScene("B");
    engine.frame(0.02f);
    EXPECT_EQ(engine.activeScene().name(), "B");
    EXPECT_EQ(GameManager::Mode, 3);
    EXPECT_TRUE(GameManager::NextBtn);
}

TEST(ModeScene, EveryNumberOutsideOneToThreeLeadsToDestruction) {
    // Includes 0 and 4, the neighbours of the valid range, and a negative number.
    const std::pair<int, const char*> cases[] = {{1, "FlyStrike"},   {2, "TankMode"},    {3, "WaterStrike"},
                                                 {4, "Destruction"}, {0, "Destruction"}, {5, "Destruction"},
                                                 {-1, "Destruction"}};
    for (auto [mode, scene] : cases) EXPECT_STREQ(game::modeSceneName(mode), scene) << mode;
}

}  // namespace
