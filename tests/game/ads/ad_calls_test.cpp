// The advert entry points: one instance that survives scene loads, a later one taking its whole object with it,
// and the timed hide of the no-video notice in scaled time.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/ads/AdCalls.h"
#include "tests/game/ads/ads_test_support.h"

namespace {

// Each test builds its own Rig, puts AdCalls on scene objects and steps frames of 0.1 s. The
// outcome is then read from outside: which objects can still be found, whether the notice is
// active and how many routines are left. A frame has to run before instance is set, so each test
// steps one before relying on a started AdCalls.
class AdCallsTest : public adstest::AdsTest {};
using adstest::Rig;
using game::AdCalls;

TEST_F(AdCallsTest, TheFirstAdCallsSurvivesAndALaterOneRemovesItsWholeObject) {
    Rig rig;
    rig.engine.scenes().setBuildList({"Menu", "Level"});
    rig.engine.scenes().addBuilder("Level", [](engine::Scene& scene) {
        auto& o = scene.createObject("LevelCalls");
        o.addComponent<AdCalls>();
        // A second component gives the object something besides AdCalls to lose, and both lookups
        // below must still find nothing.
        o.addComponent<adstest::RemovalProbe>();
    });
    auto& first = rig.engine.activeScene().createObject("Calls").addComponent<AdCalls>();
    EXPECT_FALSE(AdCalls::instance);  // it claims the place before its first frame, not at creation
    rig.run(adstest::kDt);
    EXPECT_EQ(AdCalls::instance.get(), &first);

    rig.engine.loadScene("Level");
    rig.run(0.2f);

    EXPECT_EQ(rig.engine.activeScene().find("LevelCalls"), nullptr);
    EXPECT_EQ(rig.engine.persistentScene().find("LevelCalls"), nullptr);
    EXPECT_EQ(AdCalls::instance.get(), &first);
    EXPECT_EQ(rig.engine.persistentScene().find("Calls"), &first.object());
}

TEST_F(AdCallsTest, InactiveHidesTheNoticeOnlyAfterItsScaledWait) {
    Rig rig;
    auto& notice = rig.engine.activeScene().createObject("NoVideo");
    auto& calls = rig.engine.activeScene().createObject("Calls").addComponent<AdCalls>();
    calls.noVideo = &notice;
    rig.run(adstest::kDt);

    calls.call("inactive", 2.f);
    rig.run(1.f);
    rig.engine.time().setTimeScale(0.f);
    rig.run(10.f);
    EXPECT_TRUE(notice.activeSelf());
    rig.engine.time().setTimeScale(1.f);
    // The first second used half of the 2 s wait and the ten paused seconds added nothing. This
    // step brings the scaled total to 1.9 s, and the next one passes 2 s.
    rig.run(0.9f);
    EXPECT_TRUE(notice.activeSelf());
    rig.run(0.2f);
    EXPECT_FALSE(notice.activeSelf());
}

TEST_F(AdCallsTest, InactiveWithoutANoticeSaysSoAndGoesOn) {
    Rig rig;
    auto& calls = rig.engine.activeScene().createObject("Calls").addComponent<AdCalls>();
    rig.run(adstest::kDt);
    engine::log::Capture capture;
    calls.call("inactive", 0.5f);
    rig.run(0.6f);
    EXPECT_EQ(capture.count("AdCalls on Calls: noVideo is not set"), 1);
    EXPECT_EQ(calls.routineCount(), 0u);
}

TEST_F(AdCallsTest, InterstitialBOnlyWaitsAndShowsNothing) {
    Rig rig;
    // Both networks have ads loaded, so an empty screen at the end cannot be put down to a lack of
    // ads.
    rig.readyMediator();
    auto& calls = rig.engine.activeScene().createObject("Calls").addComponent<AdCalls>();
    rig.run(adstest::kDt);
    calls.InterstitialB();
    EXPECT_EQ(calls.routineCount(), 1u);
    rig.run(0.3f);
    EXPECT_EQ(calls.routineCount(), 0u);
    EXPECT_FALSE(rig.a().showing());
    EXPECT_FALSE(rig.b().showing());
}

}  // namespace
