// Simulated advert network B: listener objects, initialisation with a game id and a test-mode flag, readiness and
// show by placement id (or the default placement), a banner with a position, and consent metadata. Once
// initialised, every configured placement loads by itself and loads again after each show. Listener callbacks
// arrive at the start of a frame: ready (placement) when a placement has loaded; for a show, started then
// finished (Finished or Skipped); for a show that cannot play (not ready, unknown, busy, or the Fail policy),
// error then finished (Failed), and no started.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/sdk/ad_network.h"
#include "engine/sdk/sdk_callbacks.h"

namespace engine {

/// Consent and other metadata handed to network B: a category ("gdpr") holding text entries ("consent" = "true").
struct AdMetaData {
    explicit AdMetaData(std::string categoryName) : category(std::move(categoryName)) {}
    /// Sets entry KEY to VALUE.
    void set(const std::string& key, const std::string& value) { entries[key] = value; }

    std::string category;
    std::map<std::string, std::string> entries;
};

class AdNetworkB : public AdNetwork {
public:
    /// How a show ended; the numbers are the SDK's.
    enum class ShowResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };

    /// What a listener of network B is told. A destroyed listener is never called, but remove it anyway.
    class Listener : public SdkListener {
    public:
        /// PLACEMENT has loaded and can be shown.
        virtual void onAdReady(const std::string& placement) = 0;
        /// Something went wrong; MESSAGE says what.
        virtual void onAdError(const std::string& message) = 0;
        /// The ad of PLACEMENT started playing.
        virtual void onAdStarted(const std::string& placement) = 0;
        /// The show of PLACEMENT ended with RESULT.
        virtual void onAdFinished(const std::string& placement, ShowResult result) = 0;
    };

    /// Joins ENGINE's frame and becomes its AdNetworkB service; SETTINGS are the account, placements and timing.
    explicit AdNetworkB(Engine& engine, AdNetworkSettings settings = AdNetworkSettings::networkB());
    /// Withdraws from the engine (destroy it before the engine).
    ~AdNetworkB() override;

    /// Adds LISTENER (once); it hears callbacks delivered from now on.
    void addListener(Listener& listener);
    /// Removes LISTENER; from now on, even within a delivery under way, it hears nothing more.
    void removeListener(Listener& listener);
    /// Number of live listeners.
    size_t listenerCount() const { return listeners_.size(); }

    /// Initialises with GAME_ID; every configured placement starts loading.
    void initialize(const std::string& gameId, bool testMode);
    /// True when the default placement is ready.
    bool isReady() const;
    /// True when PLACEMENT is ready.
    bool isReady(const std::string& placement) const;
    /// Shows the default placement.
    void show();
    /// Shows PLACEMENT.
    void show(const std::string& placement);

    /// Where the banner appears.
    void setBannerPosition(BannerPosition position);
    /// Shows banner PLACEMENT, loading it first when needed.
    void showBanner(const std::string& placement);
    /// Hides the banner; DESTROY unloads it too.
    void hideBanner(bool destroy);

    /// Stores every entry of META under its category (later values replace earlier ones).
    void setMetaData(const AdMetaData& meta);
    /// The stored value of KEY in CATEGORY, or nothing.
    std::optional<std::string> metaData(const std::string& category, const std::string& key) const;

private:
    void placementLoaded(const AdPlacement& placement) override;
    void showStarted(const std::string& placement, AdKind kind) override;
    void showEnded(const std::string& placement, AdKind kind, ShowEnd end) override;
    void bannerFailed(const std::string& placement) override;
    void refuse(const std::string& placement, const std::string& message);

    SdkListenerList<Listener> listeners_;
    std::map<std::string, std::map<std::string, std::string>> metaData_;
};

/// "failed", "skipped" or "finished".
const char* showResultName(AdNetworkB::ShowResult result);

}  // namespace engine
