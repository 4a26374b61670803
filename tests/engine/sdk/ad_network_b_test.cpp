// Network B as the game meets it: listener callbacks in order for every policy, only ever from a frame, readiness
// in real time, listeners that go away mid-delivery, the banner and the consent metadata.
#include "engine/sdk/ad_network_b.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

/// Writes every callback to a journal as "label: what"; ACTION runs after each one.
class JournalListener : public AdNetworkB::Listener {
public:
    // An empty label leaves out the "label: " prefix, which keeps the expected lines short where
    // there is one listener.
    JournalListener(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    std::function<void(const std::string& what)> action;
    // The thread that made the latest callback, kept so a test can compare it with its own.
    std::thread::id lastThread;

    void onAdReady(const std::string& p) override { note("ready " + p); }
    void onAdError(const std::string& m) override { note("error " + m); }
    void onAdStarted(const std::string& p) override { note("started " + p); }
    void onAdFinished(const std::string& p, AdNetworkB::ShowResult r) override {
        note("finished " + p + " " + showResultName(r));
    }

private:
    // The entry is written before the action runs, so an action that shows another ad or removes
    // listeners finds its own callback already in the journal. The action gets the text without
    // the label.
    void note(const std::string& what) {
        lastThread = std::this_thread::get_id();
        journal_.push_back(label_.empty() ? what : label_ + ": " + what);
        if (action) action(what);
    }
    Journal& journal_;
    std::string label_;
};

// Cuts the network's settings down to one placement, so loading gives a single "ready" line and
// the policy cases can compare whole journals.
AdNetworkSettings onePlacement() {
    AdNetworkSettings s = AdNetworkSettings::networkB();
    s.placements = {{"Rewarded_Android", AdKind::Rewarded}};
    return s;
}

// Unlike network A, a refused show also has an end here: Fail and None report an error followed by
// a "finished ... failed" line, both in the first frame.
struct PolicyCase {
    AdPolicy policy;
    float endsAfter;      // real seconds from the show to its last callback
    Journal showJournal;  // everything the show reports
};

TEST(AdNetworkB, EachPolicyReportsItsCallbacksInOrderAtTheirTime) {
    const PolicyCase cases[] = {
        {AdPolicy::Ready, 3.f, {"started Rewarded_Android", "finished Rewarded_Android finished"}},
        {AdPolicy::Skip, 1.f, {"started Rewarded_Android", "finished Rewarded_Android skipped"}},
        {AdPolicy::Fail,
         0.1f,
         {"error placement 'Rewarded_Android' failed to show", "finished Rewarded_Android failed"}},
        {AdPolicy::None, 0.1f, {"error placement 'Rewarded_Android' is not ready", "finished Rewarded_Android failed"}},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(adPolicyName(c.policy));
        Engine engine;
        AdNetworkB b(engine, onePlacement());
        Journal journal;
        JournalListener listener(journal, "");
        b.setPolicy(c.policy);
        b.addListener(listener);
        b.initialize("test-game-b", true);
        // Twice the load time, so a placement that is still not ready at this point is one that
        // its policy keeps from loading.
        run(engine, 2.f);
        const bool loads = c.policy != AdPolicy::None;
        EXPECT_EQ(b.isReady("Rewarded_Android"), loads);
        EXPECT_EQ(journal, loads ? Journal{"ready Rewarded_Android"} : Journal{});
        journal.clear();

        b.show("Rewarded_Android");
        EXPECT_THAT(journal, IsEmpty()) << "nothing is reported from inside show()";
        // The placement stops being ready inside show(), before its first callback has been
        // delivered.
        EXPECT_FALSE(b.isReady("Rewarded_Android"));
        // Stops one frame short of the end: 29 frames for a 3 s show, 9 for a skip, and none for
        // the 0.1 s cases.
        run(engine, c.endsAfter - sdktest::kDt);
        // Drops what the last frame is still to bring. A 3 s or 1 s show has already reported its
        // start, so one line is removed; at 0.1 s no frame has run and both lines are removed,
        // leaving an empty journal.
        Journal before(c.showJournal.begin(), c.showJournal.end() - (c.endsAfter > sdktest::kDt ? 1 : 2));
        EXPECT_EQ(journal, before) << "the end comes no earlier than " << c.endsAfter << " s";
        run(engine, sdktest::kDt);
        EXPECT_EQ(journal, c.showJournal);
        journal.clear();

        run(engine, 1.f);  // the placement loads again after a show, whatever its end
        EXPECT_EQ(journal, loads ? Journal{"ready Rewarded_Android"} : Journal{});
        EXPECT_EQ(b.isReady("Rewarded_Android"), loads);
    }
}

class AdNetworkBTest : public ::testing::Test {
protected:
    // Declaration order matters: the network is built from the engine and the listeners from the
    // journal. Destruction runs backwards, so the listeners go before the network and the network
    // before the engine.
    Engine engine;
    AdNetworkB b{engine};
    Journal journal;
    JournalListener first{journal, "first"};
    JournalListener second{journal, "second"};

    // Runs one full load time and then empties the journal. Tests that add their listener
    // afterwards do not hear the "ready" callbacks; one that added it earlier has them cleared
    // away.
    void initAndLoad() {
        b.initialize("test-game-b", false);
        run(engine, 1.f);
        journal.clear();
    }
};

TEST_F(AdNetworkBTest, ReadinessIsPerPlacementAndCountsRealTimeWhileTheGameIsPaused) {
    engine.time().setTimeScale(0.f);
    // Longer than a load takes, so it is the missing initialisation that keeps the placement from
    // being ready.
    run(engine, 3.f);
    EXPECT_FALSE(b.isReady("Rewarded_Android")) << "nothing loads before initialisation";
    b.initialize("test-game-b", false);
    run(engine, 0.9f);
    EXPECT_FALSE(b.isReady("Rewarded_Android"));
    run(engine, 0.1f);
    // The placements load side by side, so the tenth frame after initialisation finds them ready
    // together.
    for (const char* p : {"Interstitial_Android", "Rewarded_Android", "rewardedVideo"}) EXPECT_TRUE(b.isReady(p)) << p;
    EXPECT_TRUE(b.isReady()) << "the default placement";
    EXPECT_FALSE(b.isReady("Banner_Android")) << "a banner is not a show placement";
    EXPECT_FALSE(b.isReady("NoSuchPlacement"));

    b.show("Interstitial_Android");
    EXPECT_FALSE(b.isReady("Interstitial_Android"));
    EXPECT_TRUE(b.isReady("Rewarded_Android")) << "showing one placement leaves the others ready";
    EXPECT_TRUE(b.showing());
    // A 3 s show after ten frames has 2 s left, although scaled time has not moved.
    run(engine, 1.f);
    EXPECT_NEAR(b.remainingSeconds(), 2.f, 1e-3f) << "the show runs on real time at time scale 0";
}

TEST_F(AdNetworkBTest, CallbacksArriveOnlyDuringFramesOnTheMainThread) {
    b.addListener(first);
    b.initialize("test-game-b", false);
    run(engine, 1.f);
    b.show("rewardedVideo");
    b.show("Rewarded_Android");  // busy: refused, but reported in the next frame like everything else
    // These lines come from loading; neither of the two show() calls made since has added one.
    EXPECT_THAT(journal, ElementsAre(::testing::HasSubstr("ready"), ::testing::HasSubstr("ready"),
                                     ::testing::HasSubstr("ready"), ::testing::HasSubstr("ready")));
    journal.clear();
    // The next frame writes three lines for these two, so the count is not a number of journal
    // lines.
    EXPECT_EQ(b.pendingCallbacks(), 2u);
    engine.frame(sdktest::kDt);
    // The refused show does not disturb the running one, whose start is still delivered first, and
    // it gets its own error and failed end.
    EXPECT_THAT(journal, ElementsAre("first: started rewardedVideo",
                                     "first: error 'rewardedVideo' is still showing; cannot show 'Rewarded_Android'",
                                     "first: finished Rewarded_Android failed"));
    EXPECT_EQ(first.lastThread, std::this_thread::get_id());
}

TEST_F(AdNetworkBTest, ListenersRemovedOrDestroyedDuringADeliveryHearNothingMore) {
    // Held by pointer so that it can be destroyed in the middle of a delivery, while the other two
    // outlive the test body.
    auto third = std::make_unique<JournalListener>(journal, "third");
    b.addListener(first);
    b.addListener(second);
    b.addListener(*third);
    b.addListener(first);  // once only
    EXPECT_EQ(b.listenerCount(), 3u);
    // Runs inside the very first "ready" callback, before the second and third listeners have had
    // their turn. Removing itself there also keeps this action from running again for the other
    // placements.
    first.action = [&](const std::string& what) {
        if (what.starts_with("ready")) {
            b.removeListener(first);
            b.removeListener(second);
            third.reset();  // destroyed without being removed
        }
    };
    b.initialize("test-game-b", false);
    run(engine, 1.f);
    // One line in total: the listeners later in the same callback are passed over, and the
    // placements that become ready in the same frame reach nobody.
    EXPECT_THAT(journal, ElementsAre("first: ready Interstitial_Android"));
    // The destroyed listener is no longer counted either, although it was not removed by a call.
    EXPECT_EQ(b.listenerCount(), 0u);
}

TEST_F(AdNetworkBTest, ACallbackMayShowAnotherAdWhichReportsFromTheNextFrame) {
    // Loading comes before addListener(), so the journal starts with the first show's own
    // callbacks.
    initAndLoad();
    b.addListener(first);
    first.action = [&](const std::string& what) {
        // By the time the end is delivered the first show no longer counts as running, so this
        // call is accepted and not refused as busy.
        if (what == "finished Interstitial_Android finished") b.show("Rewarded_Android");
    };
    b.show("Interstitial_Android");
    // Thirty frames end exactly with the frame that delivers the finish. The second show is
    // already visible in the state below, but its start is not yet in the journal.
    run(engine, 3.f);
    EXPECT_EQ(journal.back(), "first: finished Interstitial_Android finished");
    EXPECT_TRUE(b.showing());
    EXPECT_EQ(b.shownPlacement(), "Rewarded_Android");
    run(engine, sdktest::kDt);
    EXPECT_EQ(journal.back(), "first: started Rewarded_Android");
}

TEST_F(AdNetworkBTest, TheOverlayCanCloseOrSkipTheShow) {
    initAndLoad();
    b.addListener(first);
    b.show("Rewarded_Android");
    EXPECT_EQ(b.shownKind(), AdKind::Rewarded);
    run(engine, 0.5f);
    // Closed 2.5 s early, the show still ends as finished and not as skipped.
    b.closeNow();
    EXPECT_FALSE(b.showing());
    EXPECT_EQ(b.remainingSeconds(), 0.f);
    // No frame has run since the close, yet a new show is accepted: closing frees the network at
    // once, while the finish callback is still waiting.
    b.show("rewardedVideo");
    b.skipNow();
    // This one frame delivers three lines in order: the end of the first show, then the start and
    // the end of the second.
    run(engine, sdktest::kDt);
    EXPECT_THAT(journal, ElementsAre("first: started Rewarded_Android", "first: finished Rewarded_Android finished",
                                     "first: started rewardedVideo", "first: finished rewardedVideo skipped"));
}

TEST_F(AdNetworkBTest, MisuseIsReportedAsAFailedShow) {
    log::Capture capture;
    b.addListener(first);
    // Shown before initialisation; the error is held and reaches the listener once frames run.
    b.show("Rewarded_Android");
    // An empty id leaves the network uninitialised, so the next call with a real id still succeeds
    // and the one after it counts as the repeat.
    b.initialize("", false);
    EXPECT_FALSE(b.isInitialized());
    b.initialize("test-game-b", false);
    b.initialize("test-game-b", false);
    run(engine, 1.f);
    b.show("NoSuchPlacement");
    run(engine, sdktest::kDt);
    // The journal also holds the "ready" lines from loading, so these checks look for a single
    // line and not for the whole list.
    EXPECT_THAT(journal, ::testing::Contains("first: error not initialised; cannot show 'Rewarded_Android'"));
    EXPECT_THAT(journal, ::testing::Contains("first: finished NoSuchPlacement failed"));
    EXPECT_EQ(capture.count("cannot initialise with an empty game id"), 1);
    EXPECT_EQ(capture.count("already initialised"), 1);
    EXPECT_EQ(capture.count("'NoSuchPlacement' is not configured"), 1);
}

TEST_F(AdNetworkBTest, BannerLoadsWhenShownAndHidesWithOrWithoutDestroying) {
    b.addListener(first);
    // A banner requested before initialisation is refused and not remembered, unlike an early
    // load() on network A.
    b.showBanner("Banner_Android");
    run(engine, sdktest::kDt);
    EXPECT_THAT(journal, ElementsAre("first: error banner: not initialised"));
    EXPECT_EQ(b.bannerState(), BannerState::Unloaded);

    // This also clears the error above, so the final journal check covers just what happens from
    // here on.
    initAndLoad();
    b.setBannerPosition(BannerPosition::TopCenter);
    b.showBanner("Banner_Android");
    EXPECT_EQ(b.bannerState(), BannerState::Loading);
    // The load takes its second and the banner then appears without another call.
    run(engine, 1.f);
    EXPECT_EQ(b.bannerState(), BannerState::Shown);
    EXPECT_EQ(b.bannerPlacement(), "Banner_Android");
    EXPECT_EQ(b.bannerPosition(), BannerPosition::TopCenter);
    // False keeps the banner loaded, which is why the next show needs no frame; true further down
    // unloads it.
    b.hideBanner(false);
    EXPECT_EQ(b.bannerState(), BannerState::Hidden);
    b.showBanner("Banner_Android");
    EXPECT_EQ(b.bannerState(), BannerState::Shown) << "a hidden banner shows again at once";
    b.hideBanner(true);
    EXPECT_EQ(b.bannerState(), BannerState::Unloaded);

    b.setPolicy(AdPolicy::Fail);
    b.showBanner("Banner_Android");
    run(engine, 1.f);
    // Under Fail the banner does load and then fails to show, so it ends Hidden and not Unloaded.
    EXPECT_EQ(b.bannerState(), BannerState::Hidden);
    // The error is the sole line: showing and hiding the banner earlier reported nothing to
    // listeners.
    EXPECT_THAT(journal, ElementsAre("first: error banner 'Banner_Android' failed to show"));
}

TEST_F(AdNetworkBTest, ConsentMetadataIsStoredByCategory) {
    AdMetaData gdpr("gdpr");
    gdpr.set("consent", "true");
    b.setMetaData(gdpr);
    EXPECT_EQ(b.metaData("gdpr", "consent"), "true");
    EXPECT_EQ(b.metaData("gdpr", "other"), std::nullopt);
    EXPECT_EQ(b.metaData("privacy", "consent"), std::nullopt);
    // A second object with the same category and key replaces the stored value.
    AdMetaData later("gdpr");
    later.set("consent", "false");
    b.setMetaData(later);
    EXPECT_EQ(b.metaData("gdpr", "consent"), "false");
}

TEST(AdNetworkBService, IsFoundThroughTheEngineWhileItLives) {
    Engine engine;
    {
        // The inner scope destroys the network while the engine lives on, so the lookup afterwards
        // must give null and not a dangling pointer.
        AdNetworkB b(engine);
        EXPECT_EQ(engine.service<AdNetworkB>(), &b);
    }
    EXPECT_EQ(engine.service<AdNetworkB>(), nullptr);
    engine.frame(sdktest::kDt);  // no longer in the frame
}

}  // namespace
}  // namespace engine
