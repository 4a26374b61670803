/*
 * Runs adverts on two networks and pays out for rewarded videos. onCreate() settles which mediator
 * stays; onStart() then initialises both networks, requests network A's placements and attaches
 * its event handlers. Screens call the show operations, of which ShowRewarded_B_A() also raises
 * rewardeAds. When a show ends, network A's adFinished handler or OnNetworkBFinished() checks that
 * flag, has RewardedVideoComplete() pay the screen chosen by check, and lowers it again. The one
 * flag serves both networks.
 */
#include "game/ads/AdMediator.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/frontend/InventorySystem.h"
#include "game/frontend/MainMenus.h"
#include "game/frontend/video_reward.h"

namespace game {
namespace {

using engine::AdNetworkA;
using engine::AdNetworkB;
using engine::BannerPosition;
using engine::BannerSize;

// LoadBannerA() requests this size and both isBannerAvailable() tests ask about it. They have to
// agree, or a loaded banner could be looked up under a size that was never requested.
constexpr BannerSize kStandardBanner = BannerSize::Banner;
constexpr float kBannerPollSeconds = 0.5f;

const char* boolText(bool b) {
    return b ? "True" : "False";
}

}  // namespace

engine::Ref<AdMediator> AdMediator::instance;

// rewardeAds is registered although it is private. The two network B placements, mySurfacingId and
// mysurfacingid, are not, so scene data cannot set them and they keep the values in the header.
void AdMediator::describe(engine::TypeBuilder<AdMediator>& type) {
    type.field("appID", &AdMediator::appID)
        .field("placementID_Int", &AdMediator::placementID_Int)
        .field("placementID_Reward", &AdMediator::placementID_Reward)
        .field("placementID_Banner", &AdMediator::placementID_Banner)
        .field("gameIdB", &AdMediator::gameIdB)
        .field("testMode", &AdMediator::testMode)
        .field("surfacingId_Banner", &AdMediator::surfacingId_Banner)
        .field("check", &AdMediator::check)
        .field("rewardeAds", &AdMediator::rewardeAds)
        .method("ShowInterstitial_B_A", &AdMediator::ShowInterstitial_B_A)
        .method("ShowInterstitial_A_B", &AdMediator::ShowInterstitial_A_B)
        .method("ShowRewarded_B_A", &AdMediator::ShowRewarded_B_A)
        .method("ShowRewarded", &AdMediator::ShowRewarded)
        .method("ShowRewardedVideo", &AdMediator::ShowRewardedVideo)
        .method("ShowInterstitialAd", &AdMediator::ShowInterstitialAd)
        .method("ShowBanner_A_B", &AdMediator::ShowBanner_A_B)
        .method("ShowInterstitialA", &AdMediator::ShowInterstitialA)
        .method("ShowRewardedA", &AdMediator::ShowRewardedA)
        .method("LoadInterstitialA", &AdMediator::LoadInterstitialA)
        .method("LoadRewardedA", &AdMediator::LoadRewardedA)
        .method("LoadBannerA", &AdMediator::LoadBannerA)
        .method("ShowBannerA", &AdMediator::ShowBannerA)
        .method("HideBannerA", &AdMediator::HideBannerA)
        .method("ShowBannerB", &AdMediator::ShowBannerB)
        .method("HideBanner", &AdMediator::HideBanner)
        .method("RewardedVideoComplete", &AdMediator::RewardedVideoComplete)
        .method("initializeEventHandlers_Rewarded", &AdMediator::initializeEventHandlers_Rewarded)
        .method("ShowBannerWhenInitialized", &AdMediator::ShowBannerWhenInitialized)
        .method("OnNetworkBReady", &AdMediator::OnNetworkBReady)
        .method("OnNetworkBError", &AdMediator::OnNetworkBError)
        .method("OnNetworkBStarted", &AdMediator::OnNetworkBStarted)
        .method("OnNetworkBFinished", &AdMediator::OnNetworkBFinished);
}

void AdMediator::onCreate() {
    if (!instance) {
        instance = this;
        engine().dontDestroyOnLoad(object());
    } else {
        // Only this component goes: whatever else its object carries stays in the scene.
        engine().destroy(*this);
    }
    // The flag is a registered field, so it is cleared here to make a new mediator begin with no
    // reward owed.
    rewardeAds = false;
}

// Runs for the first mediator only: a later one is already being removed and never starts.
void AdMediator::onStart() {
    if (AdNetworkA* a = networkA("initialisation"); a && checked::filled(appID, *this)) a->initialize(appID);
    if (AdNetworkB* b = networkB("initialisation")) {
        // The listener is added before initialize(), so that a callback made during initialisation
        // already reaches this mediator.
        b->addListener(*this);
        if (checked::filled(gameIdB, *this)) b->initialize(gameIdB, testMode);
    }
    LoadInterstitialA();
    LoadRewardedA();
    LoadBannerA();
    initializeEventHandlers_Rewarded();
}

void AdMediator::onDestroy() {
    // At shutdown the network may already be gone; a destroyed listener is never called anyway.
    if (auto* b = engine().service<AdNetworkB>()) b->removeListener(*this);
}

// The service is looked up for each operation instead of being kept, and the result can be null,
// so callers test it every time. WHAT names the operation that asked.
AdNetworkA* AdMediator::networkA(std::string_view what) const {
    return checked::serviceFor<AdNetworkA>(*this, "ad network A", what);
}

AdNetworkB* AdMediator::networkB(std::string_view what) const {
    return checked::serviceFor<AdNetworkB>(*this, "ad network B", what);
}

// ---- Show operations ----

void AdMediator::ShowInterstitial_B_A() {
    AdNetworkB* b = networkB("ShowInterstitial_B_A");
    // Two members differ only in letter case: mysurfacingid is the interstitial placement and
    // mySurfacingId the rewarded one. Swapping them still compiles but shows the other kind of
    // advert.
    if (b && b->isReady(mysurfacingid)) {
        b->show(mysurfacingid);
        return;
    }
    AdNetworkA* a = networkA("ShowInterstitial_B_A");
    if (a && a->isAdAvailable(placementID_Int)) ShowInterstitialA();
}

void AdMediator::ShowInterstitial_A_B() {
    AdNetworkA* a = networkA("ShowInterstitial_A_B");
    if (a && a->isAdAvailable(placementID_Int)) {
        ShowInterstitialA();
        return;
    }
    // The fallback asks network B for its default placement through isReady() and show() without
    // an argument, whereas ShowInterstitial_B_A() names mysurfacingid.
    ShowInterstitialAd();
}

void AdMediator::ShowRewarded_B_A() {
    AdNetworkB* b = networkB("ShowRewarded_B_A");
    if (b && b->isReady(mySurfacingId)) {
        // The flag goes up before the show starts, so even a finish reported from inside show()
        // finds it raised. With neither network ready it stays as it was, and no reward becomes
        // owed.
        rewardeAds = true;
        b->show(mySurfacingId);
        return;
    }
    AdNetworkA* a = networkA("ShowRewarded_B_A");
    if (a && a->isAdAvailable(placementID_Reward)) {
        rewardeAds = true;
        ShowRewardedA();
    }
}

void AdMediator::ShowRewarded() {
    AdNetworkA* a = networkA("ShowRewarded");
    if (a && a->isAdAvailable(placementID_Reward)) {
        ShowRewardedA();
        return;
    }
    AdNetworkB* b = networkB("ShowRewarded");
    if (b && b->isReady(mySurfacingId)) b->show(mySurfacingId);
    // Reached whenever network A had no video, even if network B is now showing one, so that A may
    // have one ready for the next call.
    LoadRewardedA();
}

void AdMediator::ShowRewardedVideo() {
    AdNetworkB* b = networkB("ShowRewardedVideo");
    if (!b) return;
    if (b->isReady(mySurfacingId))
        b->show(mySurfacingId);
    else
        engine::log::info("Rewarded video is not ready at the moment! Please try again later!");
}

void AdMediator::ShowInterstitialAd() {
    AdNetworkB* b = networkB("ShowInterstitialAd");
    if (!b) return;
    if (b->isReady())
        b->show();
    else
        engine::log::info("Interstitial ad not ready at the moment! Please try again later!");
}

void AdMediator::ShowBanner_A_B() {
    AdNetworkA* a = networkA("ShowBanner_A_B");
    if (a && a->isBannerAvailable(placementID_Banner, kStandardBanner)) {
        a->showBanner(placementID_Banner);
        return;
    }
    // Two things are set going here: the routine shows network B's banner once that network is
    // initialised, and the request to network A only loads. A's new banner appears when a later
    // call finds it available.
    startRoutine("ShowBannerWhenInitialized");
    LoadBannerA();
}

// ---- Single-network operations ----

void AdMediator::ShowInterstitialA() {
    // Availability is not tested here. The show operations test it before they call, while a
    // direct call by name goes straight to playAd() once the placement id passes its check.
    AdNetworkA* a = networkA("ShowInterstitialA");
    if (a && checked::filled(placementID_Int, *this)) a->playAd(placementID_Int);
}

void AdMediator::ShowRewardedA() {
    AdNetworkA* a = networkA("ShowRewardedA");
    if (a && checked::filled(placementID_Reward, *this)) a->playAd(placementID_Reward);
}

void AdMediator::LoadInterstitialA() {
    AdNetworkA* a = networkA("LoadInterstitialA");
    if (a && checked::filled(placementID_Int, *this)) a->load(placementID_Int);
}

void AdMediator::LoadRewardedA() {
    AdNetworkA* a = networkA("LoadRewardedA");
    if (a && checked::filled(placementID_Reward, *this)) a->load(placementID_Reward);
}

void AdMediator::LoadBannerA() {
    AdNetworkA* a = networkA("LoadBannerA");
    if (a && checked::filled(placementID_Banner, *this))
        a->loadBanner(placementID_Banner, kStandardBanner, BannerPosition::TopCenter);
}

void AdMediator::ShowBannerA() {
    AdNetworkA* a = networkA("ShowBannerA");
    if (a && a->isBannerAvailable(placementID_Banner, kStandardBanner)) a->showBanner(placementID_Banner);
}

void AdMediator::HideBannerA() {
    if (AdNetworkA* a = networkA("HideBannerA")) a->closeBanner(placementID_Banner);
}

void AdMediator::ShowBannerB() {
    startRoutine("ShowBannerWhenInitialized");
}

void AdMediator::HideBanner() {
    if (AdNetworkB* b = networkB("HideBanner")) b->hideBanner(false);
}

// ---- Reward and set-up ----

// The screen singletons stay set while their scene is loaded, whether or not their object is switched on.
void AdMediator::RewardedVideoComplete() {
    // With check 1 and the main menu loaded, MainMenus::GiveReward() runs and the method returns.
    // With check 1 and no main menu, control falls through to the warning below, and since the
    // callers lower the flag afterwards, that reward is not kept for later. With check 7 it
    // returns without a warning.
    if (check == frontend::kMainMenuReceiver) {
        if (MainMenus* menu = MainMenus::instance.get()) {
            menu->GiveReward();
            return;
        }
    } else if (check == frontend::kWeaponScreenReceiver) {
        if (InventorySystem* weapons = InventorySystem::inventorySystem.get()) {
            weapons->GiveReward();
            return;
        }
    } else {
        return;  // a check that names nobody pays nobody
    }
    engine::log::warn("{}: no screen for check {} is loaded; the reward goes to nobody", checked::who(*this), check);
}

void AdMediator::initializeEventHandlers_Rewarded() {
    // Attached twice, every ad would pay twice.
    if (handlersAttached_) return;
    AdNetworkA* a = networkA("initializeEventHandlers_Rewarded");
    if (!a) return;
    // Set only once the network has been found, so a call made while the service is missing
    // attaches nothing and can be repeated later.
    handlersAttached_ = true;
    // Owned by this mediator, so the network drops them when it goes.
    a->adStarted.add(
        [](const std::string& id) {
            engine::log::info("Ad {} is starting!  Pause your game  animation or sound here.", id);
        },
        this);
    a->adFinished.add(
        [this](const std::string& id, const engine::AdFinishedData& data) {
            engine::log::info("Ad finished - placementID {}, was call to action clicked:{}, is completed view:{}", id,
                              boolText(data.callToActionClicked), boolText(data.completedView));
            // Any network A ad pays an owed reward, watched to the end or not.
            if (rewardeAds) {
                // One payout uses up the flag: a further finished advert pays nothing until
                // ShowRewarded_B_A() raises it again. The placement id and completedView are
                // logged but do not affect the payout.
                RewardedVideoComplete();
                rewardeAds = false;
            }
        },
        this);
    a->playableStateChanged.add(
        [](const std::string& id, bool playable) {
            engine::log::info("Ad's playable state has been changed! placementID {}. Now: {}", id, boolText(playable));
        },
        this);
    a->sdkInitialized.add([] { engine::log::info("SDK initialized"); }, this);
    a->adClicked.add([](const std::string& id) { engine::log::info("onClick - Log: {}", id); }, this);
    a->adRewarded.add([](const std::string& id) { engine::log::info("onAdRewardedEvent - Log: {}", id); }, this);
    a->adEnded.add([](const std::string& id) { engine::log::info("onAdEnd - Log: {}", id); }, this);
}

engine::Routine AdMediator::ShowBannerWhenInitialized() {
    for (;;) {
        // The network is fetched again on each pass because it may go away during the wait, which
        // ends the routine. The first test comes before any wait: if initialisation completes 1.2
        // s after the start, the tests at 0, 0.5 and 1.0 s fail and the one at about 1.5 s shows
        // the banner.
        AdNetworkB* b = networkB("ShowBannerWhenInitialized");
        if (!b) co_return;
        if (b->isInitialized()) {
            b->setBannerPosition(BannerPosition::TopCenter);
            b->showBanner(surfacingId_Banner);
            b->setBannerPosition(BannerPosition::TopCenter);
            co_return;
        }
        co_await engine::wait(kBannerPollSeconds);
    }
}

// ---- Network B's listener callbacks ----

void AdMediator::OnNetworkBReady(const std::string&) {}

void AdMediator::OnNetworkBError(const std::string&) {}

void AdMediator::OnNetworkBStarted(const std::string&) {}

void AdMediator::OnNetworkBFinished(const std::string&, AdNetworkB::ShowResult result) {
    // Returning here leaves rewardeAds untouched, so a failed show does not use up the reward. For
    // example, a show that was armed and failed, followed by one that finishes, pays once, at the
    // second.
    if (result == AdNetworkB::ShowResult::Failed) {
        engine::log::warn("The ad did not finish due to an error.");
        return;
    }
    // A skipped show leaves the reward owed for the next show that finishes.
    if (result == AdNetworkB::ShowResult::Finished && rewardeAds) {
        RewardedVideoComplete();
        rewardeAds = false;
    }
}

}  // namespace game
