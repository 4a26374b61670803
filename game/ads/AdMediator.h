// The one advert component: drives ad networks A and B behind a few show operations, each trying one network
// first and falling back to the other, and hands a watched rewarded video's payout to the screen named by `check`.
// The first one survives scene loads and is the `instance` every screen uses; later ones remove themselves.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "engine/sdk/ad_network_a.h"
#include "engine/sdk/ad_network_b.h"

namespace game {

class AdMediator : public engine::Behaviour, public engine::AdNetworkB::Listener {
public:
    // Scene data: the game's accounts with the two networks (harmless test values unless the scene sets them)
    std::string appID = "test-app-a";
    std::string placementID_Int = "Interstitial_A";
    std::string placementID_Reward = "Rewarded_A";
    std::string placementID_Banner = "Banner_A";
    std::string gameIdB = "test-game-b";
    bool testMode = false;
    std::string surfacingId_Banner = "Banner_Android";
    int32_t check = 0;  // who gets a rewarded video's payout: 1 main menu, 0 weapon screen, else nobody

    static engine::Ref<AdMediator> instance;

    // Show operations
    /// Interstitial: network B first, then network A; nothing when neither is ready.
    void ShowInterstitial_B_A();
    /// Interstitial: network A first, then network B's default placement.
    void ShowInterstitial_A_B();
    /// Rewarded video that pays: network B first, then network A; arms the reward only when a show starts.
    void ShowRewarded_B_A();
    /// Rewarded video from network A, else network B (then asks A for a new one); never arms the reward.
    void ShowRewarded();
    /// Network B's rewarded video, or the not-ready line.
    void ShowRewardedVideo();
    /// Network B's default placement, or the not-ready line.
    void ShowInterstitialAd();
    /// Network A's banner when loaded, else waits for network B's and asks A for a new banner.
    void ShowBanner_A_B();

    // Single-network operations
    /// Network A: plays the interstitial placement.
    void ShowInterstitialA();
    /// Network A: plays the rewarded placement.
    void ShowRewardedA();
    /// Network A: requests the interstitial placement.
    void LoadInterstitialA();
    /// Network A: requests the rewarded placement.
    void LoadRewardedA();
    /// Network A: requests the banner, standard size, top centre.
    void LoadBannerA();
    /// Network A: shows the banner when it is loaded.
    void ShowBannerA();
    /// Network A: closes the banner.
    void HideBannerA();
    /// Network B: shows the banner once the network is initialised.
    void ShowBannerB();
    /// Network B: hides the banner without destroying it.
    void HideBanner();

    // Reward and set-up
    /// Pays the owed reward to the screen `check` names; the caller clears the flag.
    void RewardedVideoComplete();
    /// Attaches the seven network A event handlers (once).
    void initializeEventHandlers_Rewarded();
    /// Shows network B's banner once network B is initialised, polling every 0.5 s of scaled time.
    engine::Routine ShowBannerWhenInitialized();

    // Network B's listener callbacks
    /// A placement has loaded: nothing to do.
    void OnNetworkBReady(const std::string& placementId);
    /// Network B reported a problem: nothing to do.
    void OnNetworkBError(const std::string& message);
    /// A show started: nothing to do.
    void OnNetworkBStarted(const std::string& placementId);
    /// A show ended: a failure is a warning, a finished show pays an owed reward.
    void OnNetworkBFinished(const std::string& placementId, engine::AdNetworkB::ShowResult result);

    static void describe(engine::TypeBuilder<AdMediator>& type);

private:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void onAdReady(const std::string& placement) override { OnNetworkBReady(placement); }
    void onAdError(const std::string& message) override { OnNetworkBError(message); }
    void onAdStarted(const std::string& placement) override { OnNetworkBStarted(placement); }
    void onAdFinished(const std::string& placement, engine::AdNetworkB::ShowResult result) override {
        OnNetworkBFinished(placement, result);
    }

    engine::AdNetworkA* networkA(std::string_view what) const;
    engine::AdNetworkB* networkB(std::string_view what) const;

    std::string mySurfacingId = "Rewarded_Android";
    std::string mysurfacingid = "Interstitial_Android";
    bool rewardeAds = false;  // a paying show was started and its reward is still owed
    bool handlersAttached_ = false;
};

}  // namespace game
