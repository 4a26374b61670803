// The advert mediator driven through the simulated networks: which network each show tries and falls back to,
// when the reward is armed and who it pays, network A's diagnostics, single-instance start-up and the banner wait.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/ads/AdMediator.h"
#include "tests/game/ads/ads_test_support.h"

namespace {

// Tests take a mediator from the Rig, set the networks' policies, call a show and step frames
// until the simulated ad has ended. They then read the placement shown, the cash paid and the
// captured log. A reward moves in two stages: ShowRewarded_B_A sets the rewardeAds flag, and a
// later finish callback pays the screen that check names and clears the flag. Shows that need
// loaded ads go through readyMediator first, whose 1.2 s of frames let both networks start and
// load.
class AdMediatorTest : public adstest::AdsTest {};
using adstest::rewardeAds;
using adstest::Rig;
using engine::AdPolicy;
using engine::BannerPosition;
using engine::BannerState;
using game::AdMediator;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kInterstitialNotReady = "Interstitial ad not ready at the moment! Please try again later!";
constexpr const char* kRewardedNotReady = "Rewarded video is not ready at the moment! Please try again later!";

// Keeps only the info lines and cuts their six-character prefix, so "info: SDK initialized" comes
// back as "SDK initialized". Lines of other levels are dropped, which lets a test compare wording
// and order exactly.
std::vector<std::string> infoLines(const engine::log::Capture& capture) {
    std::vector<std::string> out;
    for (const std::string& line : capture.lines())
        if (line.rfind("info: ", 0) == 0) out.push_back(line.substr(6));
    return out;
}

// ---- Which network a show goes to ----

struct ShowCase {
    const char* label;
    // A member pointer lets one loop drive every show method through the same checks.
    void (AdMediator::*show)();
    bool aReady, bReady;
    const char* shownOnA;  // placement playing on network A afterwards ("" none)
    const char* shownOnB;
    // Whether rewardeAds is expected to be set one frame after the call.
    bool arms;
    const char* line;  // the one diagnostic line the call writes ("" none)
};

TEST_F(AdMediatorTest, EveryShowTriesItsFirstNetworkThenFallsBack) {
    // The two "not ready" rows keep network A ready on purpose: ShowRewardedVideo and
    // ShowInterstitialAd use network B alone and must not fall back. The interstitial rows also
    // pin B's placement, which is Interstitial_Android when B is tried first and "video" when it
    // is the fallback.
    const ShowCase cases[] = {
        {"B_A both", &AdMediator::ShowInterstitial_B_A, true, true, "", "Interstitial_Android", false, ""},
        {"B_A only A", &AdMediator::ShowInterstitial_B_A, true, false, "Interstitial_A", "", false, ""},
        {"B_A neither", &AdMediator::ShowInterstitial_B_A, false, false, "", "", false, ""},
        {"A_B both", &AdMediator::ShowInterstitial_A_B, true, true, "Interstitial_A", "", false, ""},
        {"A_B only B", &AdMediator::ShowInterstitial_A_B, false, true, "", "video", false, ""},
        {"A_B neither", &AdMediator::ShowInterstitial_A_B, false, false, "", "", false, kInterstitialNotReady},
        {"rewarded B_A both", &AdMediator::ShowRewarded_B_A, true, true, "", "Rewarded_Android", true, ""},
        {"rewarded B_A only A", &AdMediator::ShowRewarded_B_A, true, false, "Rewarded_A", "", true, ""},
        {"rewarded B_A neither", &AdMediator::ShowRewarded_B_A, false, false, "", "", false, ""},
        {"ShowRewarded both", &AdMediator::ShowRewarded, true, true, "Rewarded_A", "", false, ""},
        {"ShowRewarded only B", &AdMediator::ShowRewarded, false, true, "", "Rewarded_Android", false, ""},
        {"ShowRewardedVideo", &AdMediator::ShowRewardedVideo, true, true, "", "Rewarded_Android", false, ""},
        {"ShowRewardedVideo not ready", &AdMediator::ShowRewardedVideo, true, false, "", "", false, kRewardedNotReady},
        {"ShowInterstitialAd", &AdMediator::ShowInterstitialAd, true, true, "", "video", false, ""},
        {"ShowInterstitialAd not ready", &AdMediator::ShowInterstitialAd, true, false, "", "", false,
         kInterstitialNotReady},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new rig for each row keeps a playing ad or a set flag from leaking into the next one.
        Rig rig;
        AdMediator& m = rig.readyMediator();
        // The policy changes only after everything has loaded, so a network that is not ready has
        // lost its ads rather than never started.
        if (!c.aReady) rig.a().setPolicy(AdPolicy::None);
        if (!c.bReady) rig.b().setPolicy(AdPolicy::None);
        rig.run(adstest::kDt);  // the playable-state lines of the policy change are out of the way
        engine::log::Capture capture;

        (m.*c.show)();
        rig.run(adstest::kDt);

        EXPECT_EQ(rig.a().shownPlacement(), c.shownOnA);
        EXPECT_EQ(rig.b().shownPlacement(), c.shownOnB);
        EXPECT_EQ(rewardeAds(m), c.arms);
        const auto lines = infoLines(capture);
        if (*c.line) {
            // The match is exact, so a second info line fails the row. Rows that show an ad skip
            // the log check, since a playing network may write lines of its own.
            EXPECT_THAT(lines, ElementsAre(c.line));
        } else if (!*c.shownOnA && !*c.shownOnB) {
            EXPECT_THAT(capture.lines(), IsEmpty());  // nothing shown, nothing said
        }
    }
}

TEST_F(AdMediatorTest, ShowRewardedAsksNetworkAForANewVideoWhenItFallsBack) {
    Rig rig;
    rig.a().settings().placements.push_back({"Rewarded_A2", engine::AdKind::Rewarded});
    AdMediator& m = rig.readyMediator();
    m.placementID_Reward = "Rewarded_A2";  // never requested, so network A has none
    m.ShowRewarded();
    EXPECT_EQ(rig.b().shownPlacement(), "Rewarded_Android");
    // Nothing but the fallback could have requested this placement, so its being available after
    // the load time proves that ShowRewarded asked for it.
    rig.run(1.2f);
    EXPECT_TRUE(rig.a().isAdAvailable("Rewarded_A2"));
}

TEST_F(AdMediatorTest, WithNeitherReadyTheRewardedShowLeavesTheFlagAsItWas) {
    // Both starting values are needed: with false alone a show that clears the flag would pass,
    // and with true alone one that sets it would.
    for (bool armedBefore : {false, true}) {
        SCOPED_TRACE(armedBefore ? "armed before" : "not armed before");
        Rig rig;
        AdMediator& m = rig.readyMediator();
        m.check = 1;
        rig.a().setPolicy(AdPolicy::None);
        rig.b().setPolicy(AdPolicy::None);
        rig.run(adstest::kDt);
        rewardeAds(m) = armedBefore;
        engine::log::Capture capture;

        m.ShowRewarded_B_A();
        // Four seconds outlast a whole ad, so one started by mistake would have had time to finish
        // and pay.
        rig.run(4.f);

        EXPECT_EQ(rewardeAds(m), armedBefore);
        EXPECT_EQ(rig.menu.rewards(), 0);
        EXPECT_THAT(capture.lines(), IsEmpty());
    }
}

// ---- The reward ----

struct NextShow {
    const char* label;
    // A function rather than a member pointer, because a case may take several steps, such as
    // starting a video and closing it half a second later.
    std::function<void(AdMediator&, Rig&)> show;
};

TEST_F(AdMediatorTest, ASkippedVideoStaysOwedAndTheNextFinishedShowPaysWhomCheckNamesThen) {
    // The flag is already set when any of these runs, so what pays is the earlier debt.
    // Interstitials and a video closed early settle it just as a finished rewarded video does.
    const NextShow next[] = {
        {"network B video", [](AdMediator& m, Rig&) { m.ShowRewardedVideo(); }},
        {"network B interstitial", [](AdMediator& m, Rig&) { m.ShowInterstitial_B_A(); }},
        {"network A interstitial", [](AdMediator& m, Rig&) { m.ShowInterstitialA(); }},
        {"network A video closed early",
         [](AdMediator& m, Rig& rig) {
             m.ShowRewardedA();
             rig.run(0.5f);
             rig.a().skipNow();
         }},
    };
    for (const NextShow& n : next) {
        SCOPED_TRACE(n.label);
        Rig rig;
        // Set before loading, so the first video on network B ends as skipped, which neither pays
        // nor clears the flag.
        rig.b().setPolicy(AdPolicy::Skip);
        AdMediator& m = rig.readyMediator();
        m.check = 1;
        m.ShowRewarded_B_A();
        ASSERT_EQ(rig.b().shownPlacement(), "Rewarded_Android");
        rig.run(1.2f);
        ASSERT_FALSE(rig.b().showing());
        EXPECT_TRUE(rewardeAds(m));
        EXPECT_EQ(rig.menu.rewards(), 0);

        rig.b().setPolicy(AdPolicy::Ready);
        // The video was shown with check at 1, the menu, and check is now 0, the weapon screen.
        // The payout reads check when it pays, so the weapon screen gets the cash.
        m.check = 0;
        rig.run(1.2f);  // network B loads its video again
        n.show(m, rig);
        rig.run(3.2f);

        EXPECT_EQ(rig.weapons.rewards(), 1);
        EXPECT_EQ(rig.menu.rewards(), 0);
        EXPECT_FALSE(rewardeAds(m));
    }
}

TEST_F(AdMediatorTest, ANetworkAVideoClosedBeforeItsEndStillPays) {
    Rig rig;
    AdMediator& m = rig.readyMediator();
    // With network B empty, ShowRewarded_B_A has to fall back to network A.
    rig.b().setPolicy(AdPolicy::None);
    m.check = 1;
    m.ShowRewarded_B_A();
    ASSERT_EQ(rig.a().shownPlacement(), "Rewarded_A");
    rig.run(0.5f);
    engine::log::Capture capture;
    rig.a().skipNow();
    rig.run(adstest::kDt);

    // Network A's finish event reports the view as incomplete and the reward is paid all the same.
    // A skipped video on network B, by contrast, leaves it owed.
    EXPECT_EQ(capture.count("is completed view:False"), 1);
    EXPECT_EQ(rig.menu.rewards(), 1);
    EXPECT_FALSE(rewardeAds(m));
}

TEST_F(AdMediatorTest, OnlyShowRewarded_B_AArmsTheReward) {
    struct Case {
        NextShow show;
        // Payouts expected on the menu screen once the ad has ended.
        int pays;
    };
    const Case cases[] = {
        {{"ShowRewarded_B_A", [](AdMediator& m, Rig&) { m.ShowRewarded_B_A(); }}, 1},
        {{"ShowRewarded", [](AdMediator& m, Rig&) { m.ShowRewarded(); }}, 0},
        {{"ShowRewarded through B",
          [](AdMediator& m, Rig& rig) {
              rig.a().setPolicy(AdPolicy::None);
              m.ShowRewarded();
          }},
         0},
        {{"ShowRewardedVideo", [](AdMediator& m, Rig&) { m.ShowRewardedVideo(); }}, 0},
        {{"ShowInterstitial_A_B", [](AdMediator& m, Rig&) { m.ShowInterstitial_A_B(); }}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show.label);
        Rig rig;
        AdMediator& m = rig.readyMediator();
        m.check = 1;
        c.show.show(m, rig);
        // Without an ad on screen, a count of zero payouts would prove nothing.
        ASSERT_TRUE(rig.a().showing() || rig.b().showing());
        rig.run(3.2f);
        EXPECT_EQ(rig.menu.rewards(), c.pays);
        // In the first case the payout has cleared the flag; in the others it was never set.
        EXPECT_FALSE(rewardeAds(m));
    }
}

// Network B's finish callback is registered, so data can deliver it: finished pays what is owed, skipped does not.
TEST_F(AdMediatorTest, OnNetworkBFinishedCalledByNamePaysAnOwedReward) {
    Rig rig;
    AdMediator& m = rig.addMediator();
    m.check = 1;
    // Set by hand, since no show has run and the callback pays only what is owed.
    rewardeAds(m) = true;
    // The result travels as a plain int32_t. The call returns true even for Skipped, because it
    // reports that the name was found and not that a reward was paid.
    EXPECT_TRUE(m.call("OnNetworkBFinished", std::string("Rewarded_Android"),
                       static_cast<int32_t>(engine::AdNetworkB::ShowResult::Skipped)));
    EXPECT_TRUE(rewardeAds(m));
    EXPECT_TRUE(m.call("OnNetworkBFinished", std::string("Rewarded_Android"),
                       static_cast<int32_t>(engine::AdNetworkB::ShowResult::Finished)));
    EXPECT_FALSE(rewardeAds(m));
    EXPECT_EQ(rig.menu.rewards(), 1);
}

TEST_F(AdMediatorTest, AFailedNetworkBShowWarnsPaysNothingAndStaysOwed) {
    Rig rig;
    // Fail still lets the show begin, so the flag is set before the error arrives and nothing
    // afterwards clears it.
    rig.b().setPolicy(AdPolicy::Fail);
    AdMediator& m = rig.readyMediator();
    m.check = 1;
    engine::log::Capture capture;
    m.ShowRewarded_B_A();
    rig.run(adstest::kDt);

    EXPECT_EQ(capture.count("The ad did not finish due to an error."), 1);
    EXPECT_EQ(rig.menu.rewards(), 0);
    EXPECT_TRUE(rewardeAds(m));
}

TEST_F(AdMediatorTest, CheckPicksTheScreenThatIsPaid) {
    struct Case {
        int32_t check;
        int menu, weapons;
    };
    // The fields are check, menu and weapons: 1 pays the menu, 0 pays the weapon screen, and
    // values outside that pair, tried here as 2 and -1, pay nobody without a word in the log.
    for (const Case& c : {Case{1, 1, 0}, Case{0, 0, 1}, Case{2, 0, 0}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(c.check);
        Rig rig;
        AdMediator& m = rig.addMediator();
        m.check = c.check;
        engine::log::Capture capture;
        // Called directly, this pays without the flag having been set; the test for an owed reward
        // lies with the callers.
        m.RewardedVideoComplete();
        EXPECT_EQ(rig.menu.rewards(), c.menu);
        EXPECT_EQ(rig.weapons.rewards(), c.weapons);
        EXPECT_THAT(capture.lines(), IsEmpty());
    }
}

TEST_F(AdMediatorTest, AScreenThatIsNotLoadedIsWarnedAboutAndPaidNothing) {
    Rig rig;
    AdMediator& m = rig.addMediator();
    rig.engine.destroy(rig.menu.screen->object());
    // The frame lets the destruction take effect before the payout looks for the screen.
    rig.run(adstest::kDt);
    m.check = 1;
    engine::log::Capture capture;
    m.RewardedVideoComplete();
    EXPECT_EQ(capture.count("the reward goes to nobody"), 1);
    // The reward does not pass to the other screen, even though that one is loaded.
    EXPECT_EQ(rig.weapons.rewards(), 0);
}

// ---- Network A's diagnostics ----

TEST_F(AdMediatorTest, NetworkAReportsEveryEventInItsOwnWords) {
    Rig rig;
    // Capturing has to begin before the mediator exists, or its start-up lines would be missed.
    engine::log::Capture startup;
    AdMediator& m = rig.readyMediator();
    EXPECT_EQ(startup.count("SDK initialized"), 1);
    EXPECT_EQ(startup.count("Ad's playable state has been changed! placementID Rewarded_A. Now: True"), 1);

    engine::log::Capture capture;
    m.ShowRewardedA();
    rig.run(adstest::kDt);
    rig.a().clickNow();
    rig.run(3.f);
    // The first three seconds end the video; this stretch lets network A load the next one, which
    // produces the closing "Now: True" line.
    rig.run(1.2f);
    EXPECT_THAT(infoLines(capture),
                ElementsAre("Ad's playable state has been changed! placementID Rewarded_A. Now: False",
                            "Ad Rewarded_A is starting!  Pause your game  animation or sound here.",
                            "onClick - Log: Rewarded_A", "onAdRewardedEvent - Log: Rewarded_A",
                            "Ad finished - placementID Rewarded_A, was call to action clicked:True, is completed "
                            "view:True",
                            "onAdEnd - Log: Rewarded_A",
                            "Ad's playable state has been changed! placementID Rewarded_A. Now: True"));
}

// ---- Start-up, single instance, removal ----

TEST_F(AdMediatorTest, TheFirstMediatorStartsBothNetworksOnceAndRequestsNetworkAsPlacements) {
    Rig rig;
    AdMediator& m = rig.addMediator("Ads", [](AdMediator& m) { m.testMode = true; });
    // The place is taken as soon as the component is added, earlier than the networks start, which
    // waits for the first frame.
    EXPECT_EQ(AdMediator::instance.get(), &m);
    EXPECT_FALSE(rig.a().isInitialized());  // before its first frame
    rig.run(1.2f);

    EXPECT_TRUE(rig.a().isInitialized());
    EXPECT_TRUE(rig.b().isInitialized());
    EXPECT_TRUE(rig.b().testMode());
    EXPECT_EQ(rig.b().listenerCount(), 1u);
    EXPECT_TRUE(rig.a().isAdAvailable("Interstitial_A"));
    EXPECT_TRUE(rig.a().isAdAvailable("Rewarded_A"));
    EXPECT_TRUE(rig.a().isBannerAvailable("Banner_A", engine::BannerSize::Banner));
    EXPECT_EQ(rig.a().bannerPosition(), BannerPosition::TopCenter);
    // The banner is loaded but stays hidden until a show asks for it.
    EXPECT_EQ(rig.a().bannerState(), BannerState::Hidden);
    EXPECT_EQ(&m.object().scene(), &rig.engine.persistentScene());

    m.initializeEventHandlers_Rewarded();  // a second attach would pay every reward twice
    EXPECT_EQ(rig.a().adFinished.size(), 1u);
    EXPECT_EQ(rig.a().adStarted.size(), 1u);
}

TEST_F(AdMediatorTest, EmptyAccountIdsAreReportedAndThatNetworkStaysOff) {
    Rig rig;
    engine::log::Capture capture;
    rig.addMediator("Ads", [](AdMediator& m) {
        // The ids are cleared in the setup step because they are read when the first frame starts
        // the networks.
        m.appID.clear();
        m.gameIdB.clear();
    });
    rig.run(adstest::kDt);
    EXPECT_EQ(capture.count("AdMediator on Ads: appID is empty"), 1);
    EXPECT_EQ(capture.count("AdMediator on Ads: gameIdB is empty"), 1);
    EXPECT_FALSE(rig.a().isInitialized());
    EXPECT_FALSE(rig.b().isInitialized());
}

TEST_F(AdMediatorTest, AMediatorInALaterSceneRemovesItselfAndTheFirstKeepsServing) {
    Rig rig;
    rig.engine.scenes().setBuildList({"Menu", "Level"});
    rig.engine.scenes().addBuilder("Level", [](engine::Scene& scene) {
        auto& o = scene.createObject("LevelAds");
        o.addComponent<AdMediator>();
        // The menu shares the object to show that a surplus mediator removes only its own
        // component, where a surplus AdCalls takes the whole object.
        o.addComponent<game::MainMenus>();
    });
    AdMediator& first = rig.readyMediator();
    first.check = 1;

    engine::log::Capture capture;
    rig.engine.loadScene("Level");
    rig.run(0.2f);

    engine::SceneObject* levelAds = rig.engine.activeScene().find("LevelAds");
    ASSERT_NE(levelAds, nullptr);
    EXPECT_EQ(levelAds->getComponent<AdMediator>(), nullptr);
    EXPECT_NE(levelAds->getComponent<game::MainMenus>(), nullptr);
    EXPECT_EQ(AdMediator::instance.get(), &first);
    EXPECT_EQ(capture.count("already initialised"), 0);
    // One listener and one finish handler mean the surplus mediator attached nothing, so a
    // finished video pays once.
    EXPECT_EQ(rig.b().listenerCount(), 1u);
    EXPECT_EQ(rig.a().adFinished.size(), 1u);

    first.ShowRewarded_B_A();
    rig.run(3.2f);
    EXPECT_EQ(game::MainMenus::instance.get(), levelAds->getComponent<game::MainMenus>());
    // The cash is read from the saved progress because rig.menu describes the earlier scene's
    // screen. One payout of 500 reaches whichever menu holds the instance when the video ends.
    EXPECT_EQ(engine::progress().get("Cash"), 500) << "the later scene's menu is paid";
}

TEST_F(AdMediatorTest, ARemovedMediatorLeavesNetworkBsListeners) {
    Rig rig;
    AdMediator& m = rig.readyMediator();
    ASSERT_EQ(rig.b().listenerCount(), 1u);
    // Its neighbour's removal hook runs after the mediator's, while the mediator still exists.
    size_t listenersWhileRemoving = 99;
    // The count starts at 99 so that the check for zero fails if this hook never runs.
    m.object().addComponent<adstest::RemovalProbe>().onRemoved = [&] {
        listenersWhileRemoving = rig.b().listenerCount();
    };
    rig.engine.destroy(m.object());
    rig.run(adstest::kDt);
    EXPECT_EQ(listenersWhileRemoving, 0u);
    EXPECT_EQ(rig.a().adFinished.size(), 0u);
    EXPECT_FALSE(AdMediator::instance);
}

// ---- Banners ----

TEST_F(AdMediatorTest, ALoadedNetworkABannerShowsAtOnce) {
    Rig rig;
    AdMediator& m = rig.readyMediator();
    m.ShowBanner_A_B();
    EXPECT_EQ(rig.a().bannerState(), BannerState::Shown);
    // A banner that is already loaded needs no waiting routine.
    EXPECT_EQ(m.routineCount(), 0u);
    m.HideBannerA();
    EXPECT_EQ(rig.a().bannerState(), BannerState::Hidden);
}

TEST_F(AdMediatorTest, WithoutNetworkABannerTheMediatorWaitsForNetworkBAndAsksAForANewOne) {
    Rig rig;
    AdMediator& m = rig.addMediator("Ads", [](AdMediator& m) { m.gameIdB.clear(); });  // B never starts
    rig.run(1.2f);
    rig.a().setPolicy(AdPolicy::None);  // drops the loaded banner
    ASSERT_EQ(rig.a().bannerState(), BannerState::Unloaded);

    m.ShowBanner_A_B();
    // The one routine is the wait for network B, which cannot end here because B has no id to
    // start with.
    EXPECT_EQ(m.routineCount(), 1u);
    EXPECT_EQ(rig.a().bannerState(), BannerState::Loading);  // asked again in the same call

    rig.run(20.f);  // there is no limit on the tries
    EXPECT_EQ(m.routineCount(), 1u);
    EXPECT_EQ(rig.b().bannerState(), BannerState::Unloaded);
}

TEST_F(AdMediatorTest, TheBannerWaitLooksEveryHalfSecondOfScaledTime) {
    for (bool pausedFirst : {false, true}) {
        SCOPED_TRACE(pausedFirst ? "time scale 0 first" : "running");
        Rig rig;
        AdMediator& m = rig.addMediator("Ads", [](AdMediator& m) { m.gameIdB.clear(); });
        rig.run(adstest::kDt);
        m.ShowBannerB();  // looks now, then again 0.5 s later
        // Network B starts just after the first look has failed, so only the next look, half a
        // second on, can notice it.
        rig.b().initialize("test-game-b", false);
        if (pausedFirst) {
            rig.engine.time().setTimeScale(0.f);
            rig.run(5.f);
            EXPECT_EQ(rig.b().bannerState(), BannerState::Unloaded);
            rig.engine.time().setTimeScale(1.f);
        }
        // At 0.4 s of scaled time the second look is still to come, and the 0.2 s after it crosses
        // the 0.5 s mark. The five paused seconds count for nothing.
        rig.run(0.4f);
        EXPECT_EQ(rig.b().bannerState(), BannerState::Unloaded);
        rig.run(0.2f);
        EXPECT_EQ(rig.b().bannerPlacement(), "Banner_Android");
        EXPECT_EQ(rig.b().bannerPosition(), BannerPosition::TopCenter);
        EXPECT_EQ(m.routineCount(), 0u);
        // The routine is already over; the banner appears by itself once network B has loaded it.
        rig.run(1.2f);
        EXPECT_EQ(rig.b().bannerState(), BannerState::Shown);
        m.HideBanner();
        EXPECT_EQ(rig.b().bannerState(), BannerState::Hidden);
    }
}

}  // namespace
