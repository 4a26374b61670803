/*
 * Checks how the HUD's timer and kill labels react to a level's clock and to kills. Each test gets
 * a GamePlay that has been started, then feedback() fixes the label sizes and puts a HudFeedback
 * over those same labels. Frames of 0.25 s then drive both, and the outcome is read from the
 * labels and from the audio source in `tick`, which stays null until feedback() has run.
 */
#include <gtest/gtest.h>

#include "game/level/HudFeedback.h"
#include "level_test_support.h"

namespace {

using game::GamePlay;
using game::HudFeedback;
using level_test::LevelTest;

class HudFeedbackTest : public LevelTest {
protected:
    // The HUD labels as the level kit sets them up, and the feedback over them.
    HudFeedback& feedback(GamePlay& gp) {
        // The tests expect the labels to come back to exactly these sizes after a pulse, so 40 and
        // 32 are repeated in their checks.
        gp.timer->fontSize = 40;
        gp.Targets->fontSize = 32;
        engine::SceneObject& hud = make("HUD");
        tick = &hud.addComponent<engine::AudioSource>();
        tick->playOnAwake = false;
        HudFeedback& f = hud.addComponent<HudFeedback>();
        f.timer = gp.timer;
        f.kills = gp.Targets;
        f.audio = *tick;
        f.tickSound = {"timer-tick"};
        f.warnColour = engine::Color::red();
        f.killColour = engine::Color::yellow();
        return f;
    }
    // Plays the countdown frame by frame until it stops, counting the frames on which the timer pulses up.
    int pulsesUntilTimeOver(GamePlay& gp, int& sounded) {
        // A pulse is a rise in size from one frame to the next, so sizes of 40, 48, 44, 40 would
        // count once. `sounded` is added to and not reset, so the caller has to start it at zero.
        int pulses = 0;
        int32_t size = gp.timer->fontSize;
        while (gp.countingDown()) {
            frames(1);
            if (gp.timer->fontSize > size) {
                ++pulses;
                if (tick->oneShotCount() > 0) ++sounded;
                EXPECT_EQ(gp.timer->color, engine::Color::red()) << "at " << gp.timeLeft();
            }
            size = gp.timer->fontSize;
        }
        return pulses;
    }

    engine::AudioSource* tick = nullptr;
};

TEST_F(HudFeedbackTest, TheLastTenSecondsAreRedAndTickOnceEach) {
    GamePlay& gp = playing();
    feedback(gp);
    frames(4 * 49);  // 11 s left
    EXPECT_EQ(gp.timer->color, engine::Color::white());
    EXPECT_EQ(gp.timer->fontSize, 40);
    EXPECT_EQ(tick->oneShotCount(), 0u);

    int sounded = 0;
    EXPECT_EQ(pulsesUntilTimeOver(gp, sounded), 10) << "10 down to 1";
    EXPECT_EQ(sounded, 10) << "every pulse ticks";
    EXPECT_TRUE(shown(gp.TimeOverDG));
    frames(4);
    EXPECT_EQ(gp.timer->color, engine::Color::red()) << "the time that ran out stays red";
    EXPECT_EQ(gp.timer->fontSize, 40);
}

TEST_F(HudFeedbackTest, ARevivesFreshTimeEndsTheWarning) {
    GamePlay& gp = playing();
    feedback(gp);
    frames(4 * 55);  // 5 s left
    EXPECT_EQ(gp.timer->color, engine::Color::red());
    gp.Revive();
    frames(4);
    EXPECT_EQ(gp.timer->color, engine::Color::white());
    EXPECT_EQ(gp.timer->fontSize, 40);
}

TEST_F(HudFeedbackTest, ALevelWithoutATimeLimitNeverWarns) {
    std::vector<GamePlay::LevelStats> stats{testsupport::defaultLevelStats(0)};
    stats[0].levelTime = 0;
    GamePlay& gp = build(1);
    // Swapped in before begin() activates the controller, so its first frame already runs with the
    // zero time limit.
    gp._levelstats = stats;
    begin(gp);
    gp.StartGame();
    feedback(gp);
    // These 70 s outlast the 60 s that the timed levels above run for.
    frames(4 * 70);
    EXPECT_EQ(gp.timer->text, "Infinite");
    EXPECT_EQ(gp.timer->color, engine::Color::white());
    EXPECT_EQ(tick->oneShotCount(), 0u);
}

TEST_F(HudFeedbackTest, AKillPulsesTheCounterAndItSettles) {
    GamePlay& gp = playing();
    feedback(gp);
    frames(1);
    EXPECT_EQ(gp.Targets->fontSize, 32);

    gp.UpdateKills();
    frames(1);
    EXPECT_GT(gp.Targets->fontSize, 36) << "the kill's frame shows the peak";
    EXPECT_EQ(gp.Targets->color, engine::Color::yellow());
    frames(2);
    EXPECT_EQ(gp.Targets->fontSize, 32);
    EXPECT_EQ(gp.Targets->color, engine::Color::white());
    EXPECT_EQ(gp.timer->fontSize, 40) << "a kill leaves the timer alone";
}

}  // namespace
