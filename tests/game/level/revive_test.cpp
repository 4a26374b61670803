/*
 * Checks the revive offer: when its buttons appear and how its countdown runs and closes the
 * panel. buildOffer() wires the panel while it is inactive, and a test activates it and steps the
 * engine in frames of 0.02 s instead of the fixture's 0.25 s. No level is built, since the offer
 * works here without a GamePlay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/ReviveFunction.h"
#include "game/level/ReviveTimer.h"
#include "level_test_support.h"

namespace {

using game::ReviveFunction;
using game::ReviveTimer;

class ReviveTest : public level_test::LevelTest {
protected:
    // The offer panel with its buttons (hidden) and the countdown child.
    void buildOffer() {
        offer = &make("Offer", nullptr, false);
        function = &offer->addComponent<ReviveFunction>();
        for (int i = 0; i < 2; ++i) function->Revivebtn.push_back(make("Revive" + std::to_string(i), offer, false));
        engine::SceneObject& countdown = make("Countdown", offer);
        timer = &countdown.addComponent<ReviveTimer>();
        ring = &make("Ring", offer).addComponent<engine::Image>();
        label = &make("Seconds", offer).addComponent<engine::Text>();
        timer->ReviveImg = *ring;
        timer->Timer = *label;
    }
    void loadAds(engine::AdPolicy policy) {
        // Policy and a zero load time are set before initialize(), and one frame follows it, so
        // isReady() already gives the policy's answer when this returns.
        services.adsB().setPolicy(policy);
        services.adsB().settings().loadSeconds = 0.f;
        services.adsB().initialize("test-game-b", true);
        engine.frame(0.02f);
    }

    engine::SceneObject* offer = nullptr;
    ReviveFunction* function = nullptr;
    ReviveTimer* timer = nullptr;
    engine::Image* ring = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(ReviveTest, ButtonsShowOnlyWhenARewardedVideoIsReady) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        loadAds(ready ? engine::AdPolicy::Ready : engine::AdPolicy::None);
        ASSERT_EQ(services.adsB().isReady("rewardedVideo"), ready);
        buildOffer();
        offer->setActive(true);
        engine.frame(0.02f);
        for (auto& b : function->Revivebtn) EXPECT_EQ(b->activeSelf(), ready);
        // The next pass builds a second offer and overwrites the fixture's pointers, so the old
        // panel goes first, with a frame in between.
        engine.destroy(*offer);
        engine.frame(0.02f);
    }
}

TEST_F(ReviveTest, ButtonsAreDecidedOnceAtStart) {
    buildOffer();
    offer->setActive(true);
    engine.frame(0.02f);  // network B not even initialised yet
    loadAds(engine::AdPolicy::Ready);
    engine.frame(0.02f);
    for (auto& b : function->Revivebtn) EXPECT_FALSE(b->activeSelf());
}

TEST_F(ReviveTest, CountdownLabelsAndCloseAtFiftiethOfASecondFrames) {
    buildOffer();
    offer->setActive(true);
    std::vector<std::string> labels;
    // Mirrors the timer by subtracting the same float step, so rounding builds up alike and the
    // closing frame can be checked exactly, at around frame 250. The limit of 1000 frames ends the
    // loop if the panel never closes.
    float expectedTime = 5.f;
    int frame = 0;
    while (offer->activeSelf() && frame < 1000) {
        engine.frame(0.02f);
        ++frame;
        if (labels.empty() || labels.back() != label->text) labels.push_back(label->text);
        if (frame == 1) {
            EXPECT_EQ(label->text, "5");
        }
        // The label goes by the time before the frame's step, rounded down: 5.00 gives "5" in
        // frame 1 and 4.98 gives "4" in frame 2.
        if (frame == 2) {
            EXPECT_EQ(label->text, "4");
        }
        expectedTime -= 0.02f;
        EXPECT_EQ(offer->activeSelf(), expectedTime > 0.f) << "frame " << frame;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_LE(timer->time, 0.f);
    EXPECT_EQ(ring->fillAmount(), 0.f);
}

TEST_F(ReviveTest, TimeScaleZeroHoldsTheCountdown) {
    buildOffer();
    ring->setFillAmount(0.8f);
    offer->setActive(true);
    // The countdown runs for 0.2 s first, so the values held below come from a timer already in
    // motion.
    engine.runFrames(10, 0.02f);
    const float time = timer->time, fill = ring->fillAmount();
    const std::string shownLabel = label->text;
    engine.time().setTimeScale(0.f);
    engine.runFrames(100, 0.02f);
    EXPECT_FLOAT_EQ(timer->time, time);
    EXPECT_FLOAT_EQ(ring->fillAmount(), fill);
    EXPECT_EQ(label->text, shownLabel);
    EXPECT_TRUE(offer->activeSelf());
}

TEST_F(ReviveTest, ASecondShowingClosesInItsFirstFrame) {
    buildOffer();
    offer->setActive(true);
    // 300 frames are 6 s, more than the 5 s countdown. The time left is not refilled by a new
    // showing, so it is still at or below zero and the label turns negative.
    engine.runFrames(300, 0.02f);
    ASSERT_FALSE(offer->activeSelf());
    offer->setActive(true);
    engine.frame(0.02f);
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_EQ(label->text.substr(0, 1), "-");
}

}  // namespace
