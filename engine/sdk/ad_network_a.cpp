/*
 * Turns the shared network's hooks into this network's events. Public calls go to the base class,
 * which runs the load timers and the single show; its hooks come back here and post lambdas, so no
 * event is emitted inside the call that caused it. Refused plays and banner trouble are only
 * logged.
 */
#include "engine/sdk/ad_network_a.h"

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr const char* kWhat = "ad network A";
}  // namespace

AdNetworkA::AdNetworkA(Engine& engine, AdNetworkSettings settings) : AdNetwork(engine, kWhat, std::move(settings)) {
    engine.provide<AdNetworkA>(this);
}

AdNetworkA::~AdNetworkA() {
    // Clears the service entry only while it still points here, so a network that took the entry
    // over stays registered.
    if (engine().service<AdNetworkA>() == this) engine().provide<AdNetworkA>(nullptr);
}

void AdNetworkA::initialize(const std::string& appId, bool testMode) {
    if (!AdNetwork::initialize(appId, "app id", testMode)) return;
    post([this] { sdkInitialized.emit(kWhat); });
}

void AdNetworkA::load(const std::string& placement) {
    request(placement);
}

void AdNetworkA::loadBanner(const std::string& placement, BannerSize size, BannerPosition position) {
    // The last argument is false: a loaded banner stays hidden until showBanner is called.
    requestBanner(placement, size, position, false);
}

bool AdNetworkA::isAdAvailable(const std::string& placement) const {
    return isLoaded(placement);
}

bool AdNetworkA::isBannerAvailable(const std::string& placement, BannerSize size) const {
    return isInitialized() && bannerPlacement() == placement && bannerSize() == size &&
           (bannerState() == BannerState::Hidden || bannerState() == BannerState::Shown);
}

void AdNetworkA::playAd(const std::string& placement) {
    const ShowRefusal why = startShow(placement);
    if (why == ShowRefusal::None) return;
    // These three refusals can happen in normal play, so they only warn; being uninitialised, or
    // naming an unknown or wrong-kind placement, is logged as an error.
    if (why == ShowRefusal::NotReady || why == ShowRefusal::Busy || why == ShowRefusal::Failed)
        log::warn("{}: {}", kWhat, refusalText(why, placement));
    else
        log::error("{}: {}", kWhat, refusalText(why, placement));
}

void AdNetworkA::showBanner(const std::string& placement) {
    // Passing the banner's own size makes the size test always pass, leaving only placement and
    // load state to decide.
    if (!isBannerAvailable(placement, bannerSize())) {
        log::warn("{}: banner '{}' is not loaded; nothing to show", kWhat, placement);
        return;
    }
    showLoadedBanner();
}

void AdNetworkA::closeBanner(const std::string& placement) {
    if (bannerPlacement() == placement) hideBanner(false);
}

void AdNetworkA::clickNow() {
    // Only the first tap of a show counts; showStarted clears the flag for the next one.
    if (!showing() || clicked_) return;
    clicked_ = true;
    post(shownPlacement(), [this](const std::string& placement) { adClicked.emit(kWhat, placement); });
}

void AdNetworkA::placementLoaded(const AdPlacement& placement) {
    post(placement.id, [this](const std::string& id) { playableStateChanged.emit(kWhat, id, true); });
}

void AdNetworkA::placementUnloaded(const AdPlacement& placement) {
    post(placement.id, [this](const std::string& id) { playableStateChanged.emit(kWhat, id, false); });
}

void AdNetworkA::showStarted(const std::string& placement, AdKind) {
    clicked_ = false;
    showStartedAt_ = engine().time().realtimeSinceStartup();
    post(placement, [this](const std::string& shown) { adStarted.emit(kWhat, shown); });
}

void AdNetworkA::showEnded(const std::string& placement, AdKind kind, ShowEnd end) {
    const bool completed = end == ShowEnd::Completed;
    // Built now, not at delivery, because another show could reset both fields first. A start at
    // 10.0 and an end at 13.5 give 3.5 seconds, including any wait for the viewer to close the ad.
    const AdFinishedData data{clicked_, completed,
                              static_cast<float>(engine().time().realtimeSinceStartup() - showStartedAt_)};
    if (completed && kind == AdKind::Rewarded)
        post(placement, [this](const std::string& shown) { adRewarded.emit(kWhat, shown); });
    post(placement, [this, data](const std::string& shown) { adFinished.emit(kWhat, shown, data); });
    post(placement, [this](const std::string& shown) { adEnded.emit(kWhat, shown); });
}

void AdNetworkA::bannerFailed(const std::string& placement) {
    log::warn("{}: banner '{}' failed to show", kWhat, placement);
}

}  // namespace engine
