// Simulated advert network A: ads are requested by placement id, tested for availability and played; banners are
// requested with a size and position, shown and closed. Everything it reports arrives through its events, at the
// start of a frame, in this order for one play: playable false, started, (rewarded), finished, ended; then, once
// the placement has loaded again, playable true. A play that fails (the Fail policy) reports nothing but the
// playable changes and a log line; a play of an ad that is not available only logs.
#pragma once
#include <string>

#include "engine/sdk/ad_network.h"
#include "engine/sdk/sdk_callbacks.h"

namespace engine {

/// What network A reports when an ad finishes.
struct AdFinishedData {
    bool callToActionClicked = false;
    bool completedView = false;  // watched to the end
    float watchedSeconds = 0.f;
};

class AdNetworkA : public AdNetwork {
public:
    /// Joins ENGINE's frame and becomes its AdNetworkA service; SETTINGS are the account, placements and timing.
    explicit AdNetworkA(Engine& engine, AdNetworkSettings settings = AdNetworkSettings::networkA());
    /// Withdraws from the engine (destroy it before the engine).
    ~AdNetworkA() override;

    /// Initialises with application id APP_ID; requests made before start loading now. `sdkInitialized` follows.
    void initialize(const std::string& appId, bool testMode = false);
    /// Requests (loads) the ad of PLACEMENT; it becomes available loadSeconds of real time later.
    void load(const std::string& placement);
    /// Requests banner PLACEMENT in SIZE at POSITION.
    void loadBanner(const std::string& placement, BannerSize size, BannerPosition position);
    /// True when the ad of PLACEMENT is loaded and may be played.
    bool isAdAvailable(const std::string& placement) const;
    /// True when banner PLACEMENT is loaded in SIZE.
    bool isBannerAvailable(const std::string& placement, BannerSize size) const;
    /// Plays the ad of PLACEMENT; one that is not available is logged and nothing else happens.
    void playAd(const std::string& placement);
    /// Shows the loaded banner PLACEMENT; otherwise logged and nothing happens.
    void showBanner(const std::string& placement);
    /// Closes (hides) banner PLACEMENT; it stays loaded.
    void closeBanner(const std::string& placement);

    /// For the desktop overlay: the viewer taps the playing ad (adClicked; the finish reports the click).
    void clickNow();

    SdkEvent<std::string> adStarted;
    SdkEvent<std::string, AdFinishedData> adFinished;
    SdkEvent<std::string, bool> playableStateChanged;
    SdkEvent<> sdkInitialized;
    SdkEvent<std::string> adClicked;
    SdkEvent<std::string> adRewarded;
    SdkEvent<std::string> adEnded;

private:
    void placementLoaded(const AdPlacement& placement) override;
    void placementUnloaded(const AdPlacement& placement) override;
    void showStarted(const std::string& placement, AdKind kind) override;
    void showEnded(const std::string& placement, AdKind kind, ShowEnd end) override;
    void bannerFailed(const std::string& placement) override;

    bool clicked_ = false;
    double showStartedAt_ = 0.0;  // realtime when the playing ad started
};

}  // namespace engine
