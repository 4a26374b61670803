// Network A as the game meets it: its events in order for every policy, requests before and after
// initialisation, banners by size, handlers that go away mid-delivery, and the overlay's buttons.
#include "engine/sdk/ad_network_a.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/sdk/sdk_test_support.h"

namespace engine {
namespace {

using sdktest::run;
using Journal = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Subscribes to all seven events and writes each as one line.
void journalAll(AdNetworkA& a, Journal& j) {
    // The handlers hold a reference to the caller's journal, so it has to stay alive for the
    // frames that deliver to them; a test that wants a fresh start clears it instead of making
    // another.
    a.adStarted.add([&](const std::string& p) { j.push_back("started " + p); });
    a.adFinished.add([&](const std::string& p, const AdFinishedData& d) {
        j.push_back("finished " + p + " clicked=" + (d.callToActionClicked ? "1" : "0") +
                    " completed=" + (d.completedView ? "1" : "0"));
    });
    a.playableStateChanged.add(
        [&](const std::string& p, bool on) { j.push_back("playable " + p + (on ? " 1" : " 0")); });
    a.sdkInitialized.add([&] { j.push_back("initialized"); });
    a.adClicked.add([&](const std::string& p) { j.push_back("clicked " + p); });
    a.adRewarded.add([&](const std::string& p) { j.push_back("rewarded " + p); });
    a.adEnded.add([&](const std::string& p) { j.push_back("ended " + p); });
}

// A policy whose play has no later end carries endsAfter 0 and an empty atEnd, and the stepping
// below then asks for a negative time, which runs no frame.
struct PolicyCase {
    AdPolicy policy;
    const char* placement;
    float endsAfter;  // real seconds from the play to the end of its report
    Journal atPlay;   // reported in the frame after the play
    Journal atEnd;    // reported when it ends
};

TEST(AdNetworkA, EachPolicyReportsItsEventsInOrderAtTheirTime) {
    // Fail still loads, then reports the placement as no longer playable without a start; None
    // does not load at all. Between the two Ready rows just the rewarded placement adds a
    // "rewarded" line, ahead of "finished", and skipping a rewarded ad gives none.
    const PolicyCase cases[] = {
        {AdPolicy::Ready,
         "Rewarded_A",
         3.f,
         {"playable Rewarded_A 0", "started Rewarded_A"},
         {"rewarded Rewarded_A", "finished Rewarded_A clicked=0 completed=1", "ended Rewarded_A"}},
        {AdPolicy::Ready,
         "Interstitial_A",
         3.f,
         {"playable Interstitial_A 0", "started Interstitial_A"},
         {"finished Interstitial_A clicked=0 completed=1", "ended Interstitial_A"}},
        {AdPolicy::Skip,
         "Rewarded_A",
         1.f,
         {"playable Rewarded_A 0", "started Rewarded_A"},
         {"finished Rewarded_A clicked=0 completed=0", "ended Rewarded_A"}},
        {AdPolicy::Fail, "Rewarded_A", 0.f, {"playable Rewarded_A 0"}, {}},
        {AdPolicy::None, "Rewarded_A", 0.f, {}, {}},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(std::string(adPolicyName(c.policy)) + " " + c.placement);
        Engine engine;
        AdNetworkA a(engine);
        Journal journal;
        journalAll(a, journal);
        // The policy goes in before the load is requested because it decides the load as well as
        // the play.
        a.setPolicy(c.policy);
        a.initialize("test-app-a");
        a.load(c.placement);
        run(engine, 2.f);
        const bool loads = c.policy != AdPolicy::None;
        const std::string playable = std::string("playable ") + c.placement + " 1";
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(journal, (loads ? Journal{"initialized", playable} : Journal{"initialized"}));
        EXPECT_EQ(a.isAdAvailable(c.placement), loads);
        journal.clear();

        // Capturing starts after loading, so the counts below cover the play and what follows it.
        log::Capture capture;
        a.playAd(c.placement);
        EXPECT_THAT(journal, IsEmpty()) << "nothing is reported from inside playAd()";
        run(engine, sdktest::kDt);
        EXPECT_EQ(journal, c.atPlay);
        // One frame has run since the play. A 3 s ad gets 28 more here, which makes 2.9 s, and the
        // single frame after the check brings its end; a 1 s skip gets 8 more. With endsAfter 0
        // the argument is -0.2 and nothing runs.
        run(engine, c.endsAfter - 2 * sdktest::kDt);
        EXPECT_EQ(journal, c.atPlay) << "the end comes no earlier than " << c.endsAfter << " s";
        run(engine, sdktest::kDt);
        // The journal was not cleared after the play, so the expected list is both parts joined.
        Journal all = c.atPlay;
        all.insert(all.end(), c.atEnd.begin(), c.atEnd.end());
        EXPECT_EQ(journal, all);
        if (c.policy == AdPolicy::Fail) {
            EXPECT_EQ(capture.count("failed to show"), 1);
        }
        if (c.policy == AdPolicy::None) {
            EXPECT_EQ(capture.count("is not ready"), 1);
        }
        journal.clear();

        // One second is a full load time. A failed show loads again just as a finished one does,
        // and under None there is still nothing to report.
        run(engine, 1.f);
        EXPECT_EQ(journal, loads ? Journal{playable} : Journal{}) << "loaded again after the play";
    }
}

TEST(AdNetworkA, RequestsWaitForInitialisationAndCountRealTime) {
    Engine engine;
    AdNetworkA a(engine);
    // With the game's clock stopped, a load that counted scaled time would not complete.
    engine.time().setTimeScale(0.f);
    a.load("Interstitial_A");
    // Three seconds would be enough for a load, so the placement staying unavailable shows that
    // the early request is held and its time has not begun.
    run(engine, 3.f);
    EXPECT_FALSE(a.isAdAvailable("Interstitial_A"));
    a.initialize("test-app-a");
    // The second is counted from initialize(), not from the earlier load(): nine frames are too
    // few and the tenth completes it.
    run(engine, 0.9f);
    EXPECT_FALSE(a.isAdAvailable("Interstitial_A"));
    run(engine, 0.1f);
    EXPECT_TRUE(a.isAdAvailable("Interstitial_A"));
    EXPECT_FALSE(a.isAdAvailable("Rewarded_A")) << "never requested";

    // Each of the three calls below is refused with one log line: an unknown name, a banner sent
    // through load(), and a second initialisation.
    log::Capture capture;
    a.load("NoSuchPlacement");
    a.load("Banner_A");
    a.initialize("test-app-a");
    EXPECT_EQ(capture.count("'NoSuchPlacement' is not configured"), 1);
    EXPECT_EQ(capture.count("'Banner_A' is a banner"), 1);
    EXPECT_EQ(capture.count("already initialised"), 1);
}

TEST(AdNetworkA, BannerIsAvailableInItsSizeAndShowsAndCloses) {
    Engine engine;
    AdNetworkA a(engine);
    a.initialize("test-app-a");
    a.loadBanner("Banner_A", BannerSize::Banner, BannerPosition::TopCenter);
    run(engine, 0.9f);
    EXPECT_FALSE(a.isBannerAvailable("Banner_A", BannerSize::Banner));
    run(engine, 0.1f);
    EXPECT_TRUE(a.isBannerAvailable("Banner_A", BannerSize::Banner));
    // Availability needs both the loaded size and the loaded placement name to match, so one wrong
    // part is enough for false.
    EXPECT_FALSE(a.isBannerAvailable("Banner_A", BannerSize::Leaderboard));
    EXPECT_FALSE(a.isBannerAvailable("Other", BannerSize::Banner));
    // A loaded banner waits as Hidden, and the position given to loadBanner() is already in place
    // before it is shown.
    EXPECT_EQ(a.bannerState(), BannerState::Hidden);
    EXPECT_EQ(a.bannerPosition(), BannerPosition::TopCenter);
    a.showBanner("Banner_A");
    EXPECT_EQ(a.bannerState(), BannerState::Shown);
    a.closeBanner("Banner_A");
    EXPECT_EQ(a.bannerState(), BannerState::Hidden);
    EXPECT_TRUE(a.isBannerAvailable("Banner_A", BannerSize::Banner)) << "closing keeps it loaded";

    // Changing the policy to None drops the loaded banner at once, with no frame in between, so
    // the show that follows finds nothing to show.
    a.setPolicy(AdPolicy::None);
    EXPECT_EQ(a.bannerState(), BannerState::Unloaded);
    log::Capture capture;
    a.showBanner("Banner_A");
    EXPECT_EQ(capture.count("banner 'Banner_A' is not loaded"), 1);
}

TEST(AdNetworkA, HandlersRemovedOrWhoseOwnerWentAwayAreNotCalled) {
    Engine engine;
    AdNetworkA a(engine);
    Journal journal;
    auto& owner = engine.activeScene().createObject("Mediator");
    // Declared ahead of the first handler, which captures it by reference and reads it during
    // delivery, when the id from the second add() has been filled in.
    SdkHandlerId later = 0;
    a.sdkInitialized.add([&] {
        journal.push_back("first");
        // This changes the handler list while it is being walked: the removed handler must lose
        // its turn, and the added one must wait for another delivery.
        a.sdkInitialized.remove(later);
        a.sdkInitialized.add([&] { journal.push_back("added during delivery"); });
    });
    later = a.sdkInitialized.add([&] { journal.push_back("removed before its turn"); });
    // The second argument ties the handler to a scene object, so it needs no explicit remove()
    // once that object is gone.
    a.adStarted.add([&](const std::string&) { journal.push_back("owned"); }, &owner);
    // A throwing handler must not keep the next one from its turn; its message ends up in the log.
    a.adStarted.add([&](const std::string&) { throw std::runtime_error("handler fault"); });
    a.adStarted.add([&](const std::string&) { journal.push_back("after the faulty one"); });

    a.initialize("test-app-a");
    a.load("Interstitial_A");
    engine.destroy(owner);
    run(engine, 1.f);
    EXPECT_THAT(journal, ElementsAre("first"));
    // The first handler and the one it added remain; the removed one is no longer counted.
    EXPECT_EQ(a.sdkInitialized.size(), 2u);

    log::Capture capture;
    a.playAd("Interstitial_A");
    run(engine, sdktest::kDt);
    EXPECT_THAT(journal, ElementsAre("first", "after the faulty one"));
    EXPECT_EQ(capture.count("handler fault"), 1);
}

TEST(AdNetworkA, TheOverlaySeesThePlayAndItsButtonsEndIt) {
    Engine engine;
    AdNetworkA a(engine);
    Journal journal;
    journalAll(a, journal);
    a.initialize("test-app-a");
    a.load("Rewarded_A");
    run(engine, 1.f);
    journal.clear();
    EXPECT_FALSE(a.showing());

    a.playAd("Rewarded_A");
    // The overlay's view changes inside playAd() itself, while the events for the same play wait
    // for a frame.
    EXPECT_TRUE(a.showing());
    EXPECT_EQ(a.shownPlacement(), "Rewarded_A");
    EXPECT_EQ(a.shownKind(), AdKind::Rewarded);
    run(engine, 1.f);
    // The show lasts 3 s and ten frames have passed; the tolerance covers the rounding of repeated
    // 0.1 steps.
    EXPECT_NEAR(a.remainingSeconds(), 2.f, 1e-3f);
    a.clickNow();
    // Closing counts as a completed view even with 2 s left, so the reward is given and the
    // earlier click is carried into the finished data.
    a.closeNow();
    EXPECT_FALSE(a.showing());
    EXPECT_EQ(a.shownPlacement(), "");
    run(engine, sdktest::kDt);
    EXPECT_THAT(journal,
                ElementsAre("playable Rewarded_A 0", "started Rewarded_A", "clicked Rewarded_A", "rewarded Rewarded_A",
                            "finished Rewarded_A clicked=1 completed=1", "ended Rewarded_A"));

    // The placement has to load again before it can be played a second time.
    run(engine, 1.f);
    journal.clear();
    a.playAd("Rewarded_A");
    // Skipped before a frame has run, the play still reports its start, and both start and end
    // arrive in the same frame without a reward.
    a.skipNow();
    run(engine, sdktest::kDt);
    EXPECT_THAT(journal, ElementsAre("playable Rewarded_A 0", "started Rewarded_A",
                                     "finished Rewarded_A clicked=0 completed=0", "ended Rewarded_A"));
}

TEST(AdNetworkA, EventsAreDeliveredOnTheMainThreadDuringAFrame) {
    Engine engine;
    AdNetworkA a(engine);
    // A default thread id stands for no thread, so the last comparison cannot pass unless the
    // handler ran.
    std::thread::id seen;
    int calls = 0;
    a.sdkInitialized.add([&] {
        seen = std::this_thread::get_id();
        ++calls;
    });
    a.initialize("test-app-a");
    EXPECT_EQ(calls, 0);
    engine.frame(sdktest::kDt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, std::this_thread::get_id());
}

}  // namespace
}  // namespace engine
