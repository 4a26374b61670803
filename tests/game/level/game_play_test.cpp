/*
 * Runs a level from its objective dialog through kills, hits, countdown, pause and revive to each
 * of its endings, and checks what is shown, stored and frozen. Most tests prepare the progress
 * store first, because the level reads its index, mode and launcher from there when it begins, and
 * then drive GamePlay by direct calls and simulated frames. Delayed endings run on scaled time, so
 * a time scale of 0 holds them back, and many expectations depend on that. A frame lasts a quarter
 * second unless a test changes dt, so 4 frames make one second. Tests that loop over rows destroy
 * the level and run a frame before building the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "game/frontend/LinkScript.h"
#include "level_test_support.h"

namespace {

using game::GameManager;
using game::GamePlay;
using level_test::field;
using level_test::LevelTest;

// Adds a mediator to each test, because pausing and most of the endings ask it for an
// interstitial, and the tests count those requests.
class GamePlayTest : public LevelTest {
protected:
    GamePlayTest() { mediator = addAdMediator(); }

    // A handle, since one test destroys the mediator to see how the level copes without it.
    engine::Ref<game::AdMediator> mediator;
    void expectInterstitials(int n) { EXPECT_EQ(interstitials(), n); }
    // Returns a reference into the level, so a test can set the remaining seconds as well as read
    // them. timecheck below hands back a copy, for reading alone.
    float& totaltime(GamePlay& gp) { return field<float>(gp, "totaltime"); }
    bool timecheck(GamePlay& gp) { return field<bool>(gp, "timecheck"); }
};

TEST(TimerLabel, MinutesAndSecondsRoundedHalfToEven) {
    // The seconds are rounded before they are split into minutes: 59.6 becomes 60 and reads "01 :
    // 00", not "00 : 60". Halves go to the even neighbour, so 60.5 gives 60 but 61.5 gives 62.
    // Negative values and NaN read as zero, and minutes keep counting past an hour, so 7200 s is
    // "120 : 00".
    const std::pair<float, const char*> cases[] = {{59.6f, "01 : 00"},  {65.f, "01 : 05"},    {60.5f, "01 : 00"},
                                                   {61.5f, "01 : 02"},  {0.5f, "00 : 00"},    {1.5f, "00 : 02"},
                                                   {119.5f, "02 : 00"}, {0.f, "00 : 00"},     {-3.2f, "00 : 00"},
                                                   {600.f, "10 : 00"},  {7200.f, "120 : 00"}, {NAN, "00 : 00"}};
    for (auto [seconds, label] : cases) EXPECT_EQ(game::timerLabel(seconds), label) << seconds;
}

TEST_F(GamePlayTest, FirstFrameShowsTheObjectiveAndSetsUpTheLevel) {
    engine::progress().set("Cash", 1234);
    // Index 3 must pick the matching entry from the start positions, objectives and levels alike.
    engine::progress().set("SelectedLevel", 3);
    // Paused beforehand, so that the start of the level can be seen to switch the audio back on.
    services.audio().setPaused(true);
    GamePlay& gp = build();
    begin(gp);

    EXPECT_EQ(GamePlay::instance.get(), &gp);
    EXPECT_EQ(gp.SelectedLevels, 3);
    EXPECT_EQ(player->transform().position(), gp.PlayerPos[3]->transform().position());
    EXPECT_TRUE(engine::approxEqual(player->transform().rotation(), gp.PlayerPos[3]->transform().rotation()));
    EXPECT_EQ(text(gp.Cash), "1234");
    EXPECT_EQ(text(gp.Targets), "0 / 2");
    EXPECT_TRUE(shown(gp.ObjectiveDG));
    EXPECT_TRUE(shown(gp.Objectives[3]));
    EXPECT_FALSE(shown(gp.Objectives[2]));
    EXPECT_EQ(text(gp.PauseText), "Destroy the targets of level 3");
    EXPECT_FLOAT_EQ(totaltime(gp), 60.f);
    // The clock is loaded with the level's 60 s but does not run while the objective is on screen;
    // StartGame sets it going and shows the level itself.
    EXPECT_FALSE(timecheck(gp));
    EXPECT_FALSE(services.audio().paused());
    EXPECT_FALSE(shown(gp.Levels[3]));

    gp.StartGame();
    EXPECT_FALSE(shown(gp.ObjectiveDG));
    EXPECT_TRUE(shown(gp.Levels[3]));
    EXPECT_TRUE(timecheck(gp));
    EXPECT_EQ(engine.time().timeScale(), 1.f);
}

TEST_F(GamePlayTest, StartGameRemovesTheMenuMusic) {
    engine::SceneObject& music = make("Music");
    music.setTag("sound");
    GamePlay& gp = build();
    begin(gp);
    gp.StartGame();
    // The tagged object is looked for after a frame, which gives its destruction time to take
    // effect.
    frames(1);
    EXPECT_EQ(engine.findWithTag("sound"), nullptr);
}

TEST_F(GamePlayTest, SoundOffLeavesTheAudioPauseAlone) {
    // With the shared sound flag off, neither starting, pausing nor resuming may touch the audio
    // pause, so it keeps the value set here.
    GameManager::sound = false;
    services.audio().setPaused(true);
    GamePlay& gp = playing();
    gp.Pause();
    gp.Resume();
    EXPECT_TRUE(services.audio().paused());
}

TEST_F(GamePlayTest, CountdownDrawsTheLabelAndEndsInTimeOver) {
    GamePlay& gp = playing();
    // 60 - 0.4 = 59.6 s, which the label rounds up to a full minute again.
    dt = 0.4f;
    frames(1);
    EXPECT_EQ(text(gp.timer), "01 : 00");  // 59.6 s
    dt = 0.25f;
    // A step of 0.25 from 0.1 would end at -0.15. The remaining time must be set to exactly 0 and
    // the countdown stopped.
    totaltime(gp) = 0.1f;
    frames(1);
    EXPECT_EQ(text(gp.timer), "00 : 00");  // below 0 is drawn as 0
    EXPECT_FLOAT_EQ(totaltime(gp), 0.f);
    EXPECT_FALSE(timecheck(gp));
    EXPECT_TRUE(shown(gp.TimeOverDG));
    EXPECT_EQ(engine.time().timeScale(), 0.f);
    expectInterstitials(1);
}

TEST_F(GamePlayTest, NoTimeLimitReadsInfiniteAndNeverCountsDown) {
    GamePlay& gp = build();
    // A level time of 0 stands for no limit, not for a level that is over at once.
    gp._levelstats[0].levelTime = 0;
    begin(gp);
    gp.StartGame();
    // 400 frames make 100 s, well past the 60 s this level would otherwise have had.
    frames(400);
    EXPECT_EQ(text(gp.timer), "Infinite");
    EXPECT_TRUE(field<bool>(gp, "unlimitTime"));
    EXPECT_FALSE(shown(gp.TimeOverDG));
    gp.Revive();
    frames(600);  // past the 120 s a revive would give
    EXPECT_EQ(text(gp.timer), "Infinite");
    EXPECT_FALSE(shown(gp.TimeOverDG));
}

TEST_F(GamePlayTest, CompletesThreeScaledSecondsAfterTheKillThatMeetsTheTargetCount) {
    GamePlay& gp = playing();
    gp.UpdateKills();
    EXPECT_EQ(text(gp.Targets), "1 / 2");
    // Five seconds after the first of two kills nothing may be scheduled.
    frames(20);
    EXPECT_FALSE(gp.isInvoking("LevelCompleted"));
    gp.UpdateKills();
    EXPECT_EQ(text(gp.Targets), "2 / 2");
    EXPECT_EQ(text(gp.CompleteJet), "2");
    EXPECT_EQ(text(gp.FaileText), "2");
    // 4 frames before the pause and 7 after it make 2.75 s of scaled time, so the dialog is still
    // hidden; the eighth completes the 3 s. The 20 frames in between must not count.
    frames(4);  // 1 s, then a pause of 5 s holds the clock
    gp.Pause();
    frames(20);
    gp.Resume();
    frames(7);
    EXPECT_FALSE(shown(gp.LevelCompleteDG));
    frames(1);  // 3 s of scaled time since the kill
    EXPECT_TRUE(shown(gp.LevelCompleteDG));
    EXPECT_EQ(engine.time().timeScale(), 0.f);
    // Completion is tied to the kill that makes the count equal to the target, so a third kill
    // raises the label but schedules nothing.
    gp.UpdateKills();  // past the count: no second completion
    EXPECT_EQ(text(gp.Targets), "3 / 2");
    EXPECT_FALSE(gp.isInvoking("LevelCompleted"));
}

TEST_F(GamePlayTest, ZeroTargetsNeverComplete) {
    GamePlay& gp = build();
    gp._levelstats[0].TotalTargets = 0;
    begin(gp);
    gp.StartGame();
    // The count goes from 1 to 3 and is never equal to 0, so the level has no kill that could end
    // it.
    for (int i = 0; i < 3; ++i) gp.UpdateKills();
    EXPECT_FALSE(gp.isInvoking("LevelCompleted"));
}

TEST_F(GamePlayTest, CompletionPaysUnlocksAndFreezes) {
    // The mode picks the key: mode 2 reads and raises UnlockedLevel2.
    GameManager::Mode = 2;
    engine::progress().set("SelectedLevel", 1);
    engine::progress().set("UnlockedLevel2", 1);
    engine::progress().set("Cash", 50);
    GamePlay& gp = playing();
    gp.LevelCompleted();
    EXPECT_EQ(engine::progress().get("counter"), 1);
    EXPECT_EQ(engine::progress().get("UnlockedLevel2"), 2);
    // The reward grows with the level index, 100 * (1 + 1) = 200, and is added to the stored 50.
    EXPECT_EQ(engine::progress().get("Cash"), 250);
    EXPECT_EQ(text(gp.yourReward), "200");
    EXPECT_EQ(text(gp.Cash), "50");  // not refreshed here
    EXPECT_FALSE(shown(gp.Levels[1]));
    EXPECT_FALSE(timecheck(gp));
    EXPECT_TRUE(GameManager::NextBtn);
    EXPECT_EQ(engine.time().timeScale(), 0.f);
    expectInterstitials(1);
    // The map markers are destroyed on completion and their handles read as empty once a frame has
    // passed.
    frames(1);
    EXPECT_FALSE(gp.HudMap[0]);
    EXPECT_FALSE(gp.HudMap[1]);
    gp.UpdateCash();
    EXPECT_EQ(text(gp.Cash), "250");
}

TEST_F(GamePlayTest, UnlockRuleAndTheGameCompleteDialog) {
    struct Case {
        int32_t stored, played, after;
        bool nextGlobal, gameComplete, nextButton;
    };
    // A level opens the next one only when it is itself the highest unlocked, as in 9 and 9 to 10.
    // Playing 10 with 10 stored ends the game instead: the index stays, the game-complete dialog
    // appears and the next button goes away.
    const Case cases[] = {
        {0, 0, 1, true, false, true},      // the highest unlocked level opens the next
        {4, 2, 4, true, false, true},      // a replay opens nothing
        {9, 9, 10, true, false, true},     // the index reaches 10
        {10, 10, 10, false, true, false},  // the last level: game complete
        {10, 3, 10, true, false, true},    // at 10 a replay leaves NextBtn as it was (true here)
        {12, 10, 12, true, false, true},   // a stored index beyond 10 (damaged) raises nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", played " << c.played);
        engine::progress().deleteAll();
        GameManager::Mode = 3;
        // Set to true in each row, so that the one row expecting false shows a real clearing.
        GameManager::NextBtn = true;
        engine::progress().set("UnlockedLevel3", c.stored);
        engine::progress().set("SelectedLevel", c.played);
        GamePlay& gp = playing();
        gp.LevelCompleted();
        EXPECT_EQ(engine::progress().get("UnlockedLevel3"), c.after);
        EXPECT_EQ(GameManager::NextBtn, c.nextGlobal);
        EXPECT_TRUE(shown(gp.LevelCompleteDG));
        EXPECT_EQ(shown(gp.GameCompleteDG), c.gameComplete);
        EXPECT_EQ(shown(gp.NextBtn), c.nextButton);
        // Each row builds its own level; the old one must be gone before the next is made, and the
        // frame lets the destruction happen.
        engine.destroy(gp.object());
        frames(1);
    }
}

TEST_F(GamePlayTest, CounterAndExperienceLabel) {
    // The counter is raised first and the label drawn from the new value: 2 becomes 3 and reads
    // "30 %". From 10 on the label stays at "100%" and the fill at 1, though the stored counter
    // still grows, as in 14 to 15.
    const std::tuple<int32_t, const char*, float> cases[] = {
        {0, "10 %", 0.1f}, {2, "30 %", 0.3f}, {8, "90 %", 0.9f}, {9, "100%", 1.f}, {14, "100%", 1.f}};
    for (auto [before, label, fill] : cases) {
        SCOPED_TRACE(before);
        engine::progress().set("counter", before);
        engine::progress().set("SelectedLevel", 0);
        engine::progress().set("UnlockedLevel0", 5);  // a replay: counted all the same
        GamePlay& gp = playing();
        gp.LevelCompleted();
        EXPECT_EQ(engine::progress().get("counter"), before + 1);
        EXPECT_EQ(text(gp.experince), label);
        EXPECT_NEAR(gp.expBar->fillAmount(), fill, 1e-6);
        engine.destroy(gp.object());
        frames(1);
    }
}

TEST_F(GamePlayTest, RateDialogTable) {
    struct Case {
        int32_t mode, level, rateus;
        bool shown;
    };
    // The dialog comes up after levels 4 and 9 in modes 1 to 4, and after level 1 in mode 1 alone.
    // A stored rateus of 1 suppresses it, and mode numbers outside 1 to 4 do not show it.
    const Case cases[] = {{1, 1, 0, true},  {1, 4, 0, true},  {1, 9, 0, true},  {1, 0, 0, false}, {1, 2, 0, false},
                          {2, 1, 0, false}, {2, 4, 0, true},  {3, 9, 0, true},  {4, 4, 0, true},  {4, 5, 0, false},
                          {1, 4, 1, false}, {4, 9, 1, false}, {0, 4, 0, false}, {5, 9, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", level " << c.level << ", rateus " << c.rateus);
        engine::progress().deleteAll();
        GameManager::Mode = c.mode;
        engine::progress().set("rateus", c.rateus);
        engine::progress().set("SelectedLevel", c.level);
        GamePlay& gp = playing();
        gp.LevelCompleted();
        EXPECT_EQ(shown(gp.RateUsDG), c.shown);
        engine.destroy(gp.object());
        frames(1);
    }
}

TEST_F(GamePlayTest, EachEndShowsItsDialogAndSetsItsTimeScale) {
    // One way for a level to end. The member pointers name the call that brings it about and the
    // dialog field it must show, so a single loop can run all five.
    struct End {
        const char* name;
        void (GamePlay::*trigger)();
        engine::Ref<engine::SceneObject> GamePlay::*dialog;
        float timeScale;
        int interstitials;
    };
    // Two rows leave time running at scale 1: failed and wrong target. The rockets-ended row
    // reuses the time-over dialog and asks for no interstitial.
    const End ends[] = {
        {"completed", &GamePlay::LevelCompleted, &GamePlay::LevelCompleteDG, 0.f, 1},
        {"killed", &GamePlay::YouDiedGameOVer, &GamePlay::RocketsEnded, 0.f, 1},
        {"failed", &GamePlay::LevelFailed, &GamePlay::LevelFailedDG, 1.f, 1},
        {"wrong target", &GamePlay::WrongTarget, &GamePlay::wrongTagretFailed, 1.f, 1},
        {"rockets ended", &GamePlay::RocketsEndedsFailed, &GamePlay::TimeOverDG, 0.f, 0},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.name);
        GamePlay& gp = playing();
        // The mediator lives through all rows and its count keeps growing, so each row compares
        // with the count from before its own trigger.
        const int before = interstitials();
        (gp.*end.trigger)();
        EXPECT_TRUE(shown(gp.*end.dialog));
        EXPECT_FALSE(timecheck(gp));
        EXPECT_EQ(engine.time().timeScale(), end.timeScale);
        EXPECT_EQ(interstitials() - before, end.interstitials);
        // dialogs() gives the addresses of the level's dialog fields, so the expected one is
        // recognised by comparing addresses.
        for (auto [ref, name] : dialogs(gp))
            if (ref != &(gp.*end.dialog) && name != std::string("LevelCompleteDG")) {
                EXPECT_FALSE(shown(*ref)) << name;
            }
        engine.destroy(gp.object());
        frames(1);
    }
}

TEST_F(GamePlayTest, RocketsEndedRetitlesTheTimeOverDialogAfterFourSeconds) {
    GamePlay& gp = playing();
    // 16 frames make the 4 s wait. A call in each frame must not start the wait over, or the
    // dialog would still be hidden at the end of the loop.
    for (int i = 0; i < 16; ++i) {  // the launcher asks every frame
        gp.RocketWaitTime();
        frames(1);
    }
    EXPECT_TRUE(shown(gp.TimeOverDG));
    // The title is the text on the first child of the dialog's first child, so the layout of the
    // dialog has to keep that order.
    EXPECT_EQ(gp.TimeOverDG->children()[0]->children()[0]->getComponent<engine::Text>()->text, "Rockets Ended");
    EXPECT_EQ(engine.time().timeScale(), 0.f);
}

TEST_F(GamePlayTest, RocketsEndedGivesWayToARequestedCompletion) {
    GamePlay& gp = playing();
    // gameWin is set at once, although the completion is 10 s away. When the rockets wait runs out
    // after 4 s, it sees the flag and leaves the level going.
    gp.DelayLevelComplete(10.f);
    EXPECT_TRUE(field<bool>(gp, "gameWin"));
    gp.RocketWaitTime();
    frames(16);
    EXPECT_FALSE(shown(gp.TimeOverDG));
    EXPECT_TRUE(timecheck(gp));
    // 16 + 24 frames make the 10 s after which the completion is due.
    frames(24);
    EXPECT_TRUE(shown(gp.LevelCompleteDG));
}

TEST_F(GamePlayTest, CompletionThatComesFirstFreezesOutTheRocketsEndedEnd) {
    GamePlay& gp = playing();
    gp.UpdateKills();
    gp.UpdateKills();  // completion due in 3 s
    // One second passes before the rockets wait begins, so it would end at 5 s. The completion
    // comes at 3 s and stops scaled time, and the wait cannot finish however many frames follow.
    frames(4);
    gp.RocketWaitTime();  // due 4 s later, after the freeze
    frames(200);
    EXPECT_TRUE(shown(gp.LevelCompleteDG));
    EXPECT_FALSE(shown(gp.TimeOverDG));
}

TEST_F(GamePlayTest, AKillAfterAFailedEndStillCompletesTheLevel) {
    GamePlay& gp = playing();
    // This ending leaves the time scale at 1, so the 3 s delay started by the second kill still
    // runs out and the completion dialog joins the one already shown.
    gp.LevelFailed();
    gp.UpdateKills();
    gp.UpdateKills();
    frames(12);
    EXPECT_TRUE(shown(gp.LevelFailedDG));
    EXPECT_TRUE(shown(gp.LevelCompleteDG));
}

TEST_F(GamePlayTest, HealthHitsAndTheKilledEnd) {
    // The two hits differ in the amount taken from a full bar of 200: one leaves 198, the other
    // 198.5. Neither is enough to schedule the killed ending.
    const std::pair<void (GamePlay::*)(), float> hits[] = {{&GamePlay::DamagePlayer, 2.f},
                                                           {&GamePlay::DamagePlayers, 1.5f}};
    for (auto [hit, amount] : hits) {
        GamePlay& gp = playing();
        (gp.*hit)();
        EXPECT_FLOAT_EQ(gp.HealthBar->value(), 200.f - amount);
        EXPECT_FALSE(gp.isInvoking("YouDiedGameOVer"));
        engine.destroy(gp.object());
        frames(1);
    }

    GamePlay& gp = playing();
    // Less health than the hit takes, so the bar reaches its end and the killed ending is
    // scheduled 2 s ahead: hidden after 7 frames, shown after 8.
    gp.HealthBar->setValue(0.5f);
    gp.DamagePlayer();
    EXPECT_TRUE(gp.isInvoking("YouDiedGameOVer"));
    frames(7);
    EXPECT_FALSE(shown(gp.RocketsEnded));
    frames(1);  // 2 s after the hit
    EXPECT_TRUE(shown(gp.RocketsEnded));
    EXPECT_EQ(engine.time().timeScale(), 0.f);
}

TEST_F(GamePlayTest, ReviveCancelsAPendingKilledEndAndRestoresHealthAndTime) {
    GamePlay& gp = playing();
    gp.HealthBar->setValue(0.5f);
    gp.DamagePlayer();
    gp.DamagePlayers();  // a second hit at 0 schedules a second killed end
    // One second is half the delay, so both killed endings are still pending when the revive
    // comes.
    frames(4);
    gp.LevelFailed();
    gp.Revive();
    // Asked without a name, this covers every pending call, so both scheduled endings must have
    // been cancelled and not just the first.
    EXPECT_FALSE(gp.isInvoking());
    EXPECT_FLOAT_EQ(gp.HealthBar->value(), 200.f);
    // The remaining time is set to 120 s, not increased by it: about 59 s were left here.
    EXPECT_FLOAT_EQ(totaltime(gp), 120.f);
    EXPECT_TRUE(timecheck(gp));
    EXPECT_FALSE(shown(gp.LevelFailedDG));
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    // Five seconds, well past the moment at which either cancelled ending would have struck.
    frames(20);
    EXPECT_FALSE(shown(gp.RocketsEnded));
}

TEST_F(GamePlayTest, AReviveFromTheKilledDialogClosesItAndPlayGoesOn) {
    GamePlay& gp = playing();
    gp.HealthBar->setValue(1.f);
    gp.DamagePlayer();
    // 2.75 s, enough for the 2 s delay to end and for the dialog to freeze time.
    frames(11);
    ASSERT_TRUE(shown(gp.RocketsEnded));
    ASSERT_EQ(engine.time().timeScale(), 0.f);
    gp.Revive();
    EXPECT_FALSE(shown(gp.RocketsEnded));
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_FLOAT_EQ(gp.HealthBar->value(), 200.f);
    const float left = totaltime(gp);
    frames(5);
    EXPECT_LT(totaltime(gp), left) << "the countdown runs again";
}

TEST_F(GamePlayTest, PauseAndResume) {
    GamePlay& gp = playing();
    gp.Pause();
    EXPECT_TRUE(shown(gp.PauseDG));
    EXPECT_EQ(engine.time().timeScale(), 0.f);
    EXPECT_TRUE(services.audio().paused());
    expectInterstitials(1);
    const float left = totaltime(gp);
    // At time scale 0 the frames add no scaled time, so the countdown must not move.
    frames(10);
    EXPECT_FLOAT_EQ(totaltime(gp), left);
    gp.Resume();
    EXPECT_FALSE(shown(gp.PauseDG));
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_FALSE(services.audio().paused());
}

// Adds empty target scenes, so that leaving a level can be followed up to the scene that becomes
// active.
class SceneMoveTest : public GamePlayTest {
protected:
    void SetUp() override {
        GamePlayTest::SetUp();
        for (const char* name : {"MainMenu", "LevelSelection", "FlyStrike", "TankMode", "WaterStrike", "Destruction"})
            engine.scenes().addBuilder(name, [](engine::Scene&) {});
    }
    // Leaves from a level paused at time scale 0; the move itself must bring time back.
    GamePlay& pausedLevel() {
        GamePlay& gp = playing();
        // Pausing also pauses the audio, so a test can check that leaving the level releases that
        // too.
        gp.Pause();
        return gp;
    }
};

TEST_F(SceneMoveTest, RestartLoadsTheSceneOfTheMode) {
    // Mode 0 has no scene of its own and goes the same way as mode 4.
    const std::pair<int32_t, const char*> modes[] = {
        {1, "FlyStrike"}, {2, "TankMode"}, {3, "WaterStrike"}, {4, "Destruction"}, {0, "Destruction"}};
    for (auto [mode, sceneName] : modes) {
        GameManager::Mode = mode;
        pausedLevel().Restart();
        EXPECT_EQ(engine.time().timeScale(), 1.f);
        EXPECT_FALSE(services.audio().paused());
        // Time and audio are put right within the call; the new scene becomes active in the frame
        // that follows.
        frames(1);
        EXPECT_EQ(engine.activeScene().name(), sceneName);
    }
}

TEST_F(SceneMoveTest, MainMenuClearsNextBtn) {
    GameManager::NextBtn = true;
    pausedLevel().MainMenu();
    EXPECT_FALSE(GameManager::NextBtn);
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    frames(1);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
}

TEST_F(SceneMoveTest, NextLevelStoresThePlayedIndexPlusOneAndRemovesTheMarkers) {
    engine::progress().set("SelectedLevel", 4);
    GamePlay& gp = playing();
    gp.LevelCompleted();
    // Copied out before the move, because gp goes away with its scene and could not be asked for
    // the marker afterwards.
    engine::Ref<engine::SceneObject> marker = gp.HudMap[0];
    gp.Next_Level();
    // The next index comes from the level just played, 4 + 1 = 5.
    EXPECT_EQ(engine::progress().get("SelectedLevel"), 5);
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    frames(1);
    EXPECT_EQ(engine.activeScene().name(), "LevelSelection");
    EXPECT_FALSE(marker);
}

TEST_F(GamePlayTest, AStoredLevelBeyondTheListsPlaysTheLastLevel) {
    // Eleven levels exist, so indices above 10 are brought down to 10 and negative ones up to 0.
    // The last row is in range and has to pass without an error.
    const std::pair<int32_t, int32_t> cases[] = {{11, 10}, {57, 10}, {-3, 0}, {10, 10}};
    for (auto [stored, played] : cases) {
        SCOPED_TRACE(stored);
        // Opened anew for each row, so the single expected error belongs to this row alone.
        engine::log::Capture log;
        engine::progress().deleteAll();
        engine::progress().set("SelectedLevel", stored);
        GamePlay& gp = playing();
        EXPECT_EQ(gp.SelectedLevels, played);
        EXPECT_EQ(log.errors(), stored == played ? 0 : 1);
        EXPECT_TRUE(shown(gp.Levels[static_cast<size_t>(played)]));
        EXPECT_EQ(player->transform().position(), gp.PlayerPos[static_cast<size_t>(played)]->transform().position());
        gp.LevelCompleted();
        // The reward follows the corrected index and not the stored one: a stored 57 pays 100 *
        // (10 + 1) = 1100.
        EXPECT_EQ(engine::progress().get("Cash"), 100 * (played + 1));
        engine.destroy(gp.object());
        frames(1);
    }
}

TEST_F(GamePlayTest, ShortListsAreLoggedNotReadPast) {
    engine::log::Capture log;
    engine::progress().set("SelectedLevel", 1);
    engine::progress().set("SelectedGun", 7);
    GamePlay& gp = build(3);
    // The playable range follows the shortest list. With one level object left, the stored index 1
    // is brought down to 0 although the other lists are longer.
    gp.Levels.resize(1);  // disagrees with the other lists
    gp.HealthBar = nullptr;
    begin(gp);
    EXPECT_EQ(gp.SelectedLevels, 0);
    // Each of these calls meets an unusable entry. The level must log it and carry on, which the
    // completion dialog at the end confirms.
    gp.StartGame();
    gp.DamagePlayer();
    gp.SliderValueChange();
    gp.LevelCompleted();
    EXPECT_GE(log.count("sliderZoom[7]"), 1);
    EXPECT_GE(log.count("HealthBar is not set"), 1);
    EXPECT_TRUE(shown(gp.LevelCompleteDG));
}

TEST_F(GamePlayTest, TheAllowanceGoesToTheSelectedLauncher) {
    struct Case {
        int32_t gun, rockets;
        int32_t selected, fallback;  // expected ammo of rPG[gun] (when listed) and of Rocket's launcher
        bool unlimited;
    };
    // The allowance goes to the entry for the chosen gun. A quantity of 0 stands for no limit:
    // that launcher gets 999 and unlimitBullet is set. For gun 5, which has no entry, the launcher
    // on Rocket takes the 7 instead, and -1 tells the loop to skip the check of the listed one.
    const Case cases[] = {
        {1, 7, 7, 200, false},   // the chosen launcher, not the one on Rocket
        {0, 0, 999, 200, true},  // no rocket limit
        {5, 7, -1, 7, false},    // no entry for that launcher: Rocket's takes the allowance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        engine::progress().set("SelectedGun", c.gun);
        GamePlay& gp = build();
        gp._levelstats[0].rocketsQuantity = c.rockets;
        begin(gp);
        if (c.selected >= 0) {
            EXPECT_EQ(gp.rPG[static_cast<size_t>(c.gun)]->ammo, c.selected);
        }
        // The launchers that were not chosen must keep their starting 200 rounds.
        for (size_t g = 0; g < gp.rPG.size(); ++g)
            if (static_cast<int32_t>(g) != c.gun) {
                EXPECT_EQ(gp.rPG[g]->ammo, 200);
            }
        EXPECT_EQ(rocket->ammo, c.fallback);
        EXPECT_EQ(gp.unlimitBullet, c.unlimited);
        engine.destroy(gp.object());
        frames(1);
    }
}

TEST_F(GamePlayTest, ZoomSliderSetsTheChosenLaunchersAimedView) {
    engine::progress().set("SelectedGun", 1);
    GamePlay& gp = playing();
    gp.sliderZoom[1]->setValue(30.f);
    // Moved as well, to show that the slider of a launcher not in use has no effect: its view
    // stays at 45.
    gp.sliderZoom[0]->setValue(10.f);
    gp.SliderValueChange();
    EXPECT_FLOAT_EQ(gp.rPG[1]->aimFOV, 30.f);
    EXPECT_FLOAT_EQ(gp.rPG[0]->aimFOV, 45.f);
}

TEST_F(GamePlayTest, GameLinksOpenOnlyThroughThePlatform) {
    GamePlay& gp = playing();
    gp.OpenGameLink("https://store.example/app");
    gp.OpenGameLink("file:///etc/passwd");
    // Starting with https is not enough to be opened; this address contains spaces and a semicolon
    // and is turned down.
    gp.OpenGameLink("https://x; rm -rf ~");
    ASSERT_EQ(services.platform().openedUrls().size(), 1u);
    EXPECT_EQ(services.platform().openedUrls()[0], "https://store.example/app");
}

TEST_F(GamePlayTest, RateUsGoesThroughTheStoreLinks) {
    make("Links").addComponent<game::LinkScript>();
    GamePlay& gp = playing();
    // playing() runs the frames in which LinkScript registers itself. Without the instance RateUs
    // would have nothing to go through.
    ASSERT_TRUE(game::LinkScript::instance);
    gp.RateUs();
    ASSERT_EQ(services.platform().openedUrls().size(), 1u);
    EXPECT_NE(services.platform().openedUrls()[0].find("apps/details"), std::string::npos);
    EXPECT_EQ(engine::progress().get("rateus"), 1);
}

TEST_F(GamePlayTest, MissingMediatorIsAWarningNotAFault) {
    // Removed before the level is built, so the pause below asks for an interstitial with no
    // mediator there; the dialog has to appear all the same.
    engine.destroy(*mediator);
    frames(1);
    engine::log::Capture log;
    GamePlay& gp = playing();
    gp.Pause();
    EXPECT_EQ(log.errors(), 0);
    EXPECT_TRUE(shown(gp.PauseDG));
}

}  // namespace
