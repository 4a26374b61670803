// What the two simulated advert networks share: configured placements that load after a delay of real time, one
// show at a time that plays for a few real seconds and ends as the policy says, one banner, and a queue of callbacks
// delivered at the start of the next frame. The real networks are not on this machine; these offer the same
// operations and callback shapes, and let tests, the command line (--ads) and the desktop overlay steer them.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/engine.h"

namespace engine {

enum class AdKind : int32_t { Interstitial, Rewarded, Banner };

/// How the simulation treats ads: Ready loads them and lets shows finish, None never has one ready, Skip ends every
/// show skipped early, Fail makes every show fail.
enum class AdPolicy : int32_t { Ready, None, Skip, Fail };

enum class BannerSize : int32_t { Banner, ShortBanner, MediumBanner, Leaderboard };
enum class BannerPosition : int32_t { TopLeft, TopCenter, TopRight, Center, BottomLeft, BottomCenter, BottomRight };
/// Unloaded → Loading → Hidden (loaded) ⇄ Shown.
enum class BannerState : int32_t { Unloaded, Loading, Hidden, Shown };

/// Parses an --ads value ("ready", "none", "skip", "fail"); nothing for any other text.
std::optional<AdPolicy> parseAdPolicy(std::string_view text);
/// The --ads spelling of POLICY.
const char* adPolicyName(AdPolicy policy);
/// "interstitial", "rewarded" or "banner".
const char* adKindName(AdKind kind);

/// One placement configured with a network (its dashboard entry).
struct AdPlacement {
    std::string id;
    AdKind kind = AdKind::Interstitial;

    static void describe(TypeBuilder<AdPlacement>& type);
};

/// A network's account and simulation timing. The ids are harmless test values, never real accounts.
struct AdNetworkSettings {
    std::string accountId;                // the app id (A) or game id (B) the game is expected to pass
    std::vector<AdPlacement> placements;  // the only placement ids the network knows
    std::string defaultPlacement;         // what a show without a placement id plays (network B)
    float loadSeconds = 1.f;              // real seconds from a request, initialisation or a show's end to ready
    float showSeconds = 3.f;              // real seconds a show plays before it finishes
    float skipSeconds = 1.f;              // real seconds a show plays before the Skip policy skips it

    /// Network A's defaults: app "test-app-a" and one interstitial, rewarded and banner placement.
    static AdNetworkSettings networkA();
    /// Network B's defaults: game "test-game-b" and the placement ids the game asks for.
    static AdNetworkSettings networkB();
    static void describe(TypeBuilder<AdNetworkSettings>& type);
};

class AdNetwork : public FrameService {
public:
    /// Leaves the engine's frame.
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    /// "ad network A" or "ad network B", as log lines name it.
    const std::string& name() const { return name_; }
    /// The account, placements and timing; changes apply to the next load or show.
    AdNetworkSettings& settings() { return settings_; }
    /// The same, read-only.
    const AdNetworkSettings& settings() const { return settings_; }
    /// Sets the policy; None also drops every loaded ad and hidden banner.
    void setPolicy(AdPolicy policy);
    /// The policy (Ready unless set).
    AdPolicy policy() const { return policy_; }
    /// True once initialised with a non-empty id.
    bool isInitialized() const { return initialized_; }
    /// The test-mode flag given at initialisation.
    bool testMode() const { return testMode_; }
    /// True when PLACEMENT has finished loading and is not playing.
    bool isLoaded(std::string_view placement) const;

    // ---- For the desktop overlay ----
    /// True while an ad plays.
    bool showing() const { return show_.active; }
    /// The playing ad's placement id (empty when none plays).
    const std::string& shownPlacement() const { return show_.placement; }
    /// The playing ad's kind.
    AdKind shownKind() const { return show_.kind; }
    /// Real seconds until the playing ad ends by itself (0 when none plays).
    float remainingSeconds() const;
    /// The viewer closes the ad: it ends now as it would have ended by itself (finished, or skipped under Skip).
    void closeNow();
    /// On (the desktop): an ad that has played its time stays up until the viewer closes it, and its callbacks
    /// come then. Off (headless runs, tests): it ends by itself.
    void setViewerCloses(bool on) { viewerCloses_ = on; }
    /// True when ads wait for the viewer.
    bool viewerCloses() const { return viewerCloses_; }
    /// True when the playing ad ends watched to the end (false when the policy skips it).
    bool showCompletes() const { return show_.active && show_.end == ShowEnd::Completed; }
    /// True while the playing ad has run its time and waits to be closed.
    bool waitingToClose() const { return show_.active && show_.left <= 0.f; }
    /// The viewer skips the ad: it ends now, skipped.
    void skipNow();
    /// The banner's state.
    BannerState bannerState() const { return banner_.state; }
    /// The banner's placement id (empty when none was requested).
    const std::string& bannerPlacement() const { return banner_.placement; }
    /// Where the banner appears.
    BannerPosition bannerPosition() const { return banner_.position; }
    /// The banner's size.
    BannerSize bannerSize() const { return banner_.size; }

    /// Callbacks waiting for the next frame.
    size_t pendingCallbacks() const { return pendingCount_; }
    /// Advances loads and the playing ad by the frame's unscaled time, then delivers the waiting callbacks.
    void beginFrame(Engine& engine) override;

protected:
    enum class ShowEnd { Completed, Skipped };
    /// Why a show did not start.
    enum class ShowRefusal { None, NotInitialized, UnknownPlacement, WrongKind, NotReady, Busy, Failed };

    /// Joins ENGINE's frame under NAME with SETTINGS.
    AdNetwork(Engine& engine, std::string name, AdNetworkSettings settings);

    /// The engine whose frames drive this network.
    Engine& engine() const { return engine_; }
    /// The configured placement ID, or null.
    const AdPlacement* findPlacement(std::string_view id) const;
    /// Marks the network initialised (false, logged, for an empty ID or a second call).
    bool initialize(const std::string& id, const char* idName, bool testMode);
    /// Starts loading PLACEMENT (from initialisation on); false, logged, when it is unknown or a banner.
    bool request(const std::string& placement);
    /// Requests every configured ad placement that is not a banner.
    void requestAll();
    /// Starts showing PLACEMENT; what stopped it otherwise (Failed: the Fail policy ate a ready ad).
    ShowRefusal startShow(const std::string& placement);
    /// A log-ready text for a refusal.
    std::string refusalText(ShowRefusal why, const std::string& placement) const;
    /// Starts loading banner PLACEMENT (SIZE, POSITION); SHOW_WHEN_LOADED shows it the moment it loads.
    bool requestBanner(const std::string& placement, BannerSize size, BannerPosition position, bool showWhenLoaded);
    /// Shows the loaded banner; false when there is none (or the Fail policy refuses it, after bannerFailed).
    bool showLoadedBanner();
    /// Hides the banner; UNLOAD forgets it too.
    void hideBanner(bool unload);
    /// Moves the banner to POSITION.
    void setBannerPosition(BannerPosition position) { banner_.position = position; }
    /// Queues CALLBACK for delivery at the start of the next frame.
    void post(std::function<void()> callback);
    /// The same for a callback about one placement: PLACEMENT is kept in the queue's own reused storage, so
    /// the callback need hold no copy of its own.
    void post(std::string_view placement, std::function<void(const std::string& placement)> callback);

    // What the networks turn into their own callbacks; each only posts.
    virtual void placementLoaded(const AdPlacement&) {}
    virtual void placementUnloaded(const AdPlacement&) {}
    virtual void showStarted(const std::string& placement, AdKind kind) = 0;
    virtual void showEnded(const std::string& placement, AdKind kind, ShowEnd end) = 0;
    virtual void bannerFailed(const std::string& placement) = 0;

private:
    struct Slot {
        AdPlacement placement;
        bool requested = false;
        bool loaded = false;
        float loadLeft = 0.f;
    };
    struct Show {
        bool active = false;
        std::string placement;
        AdKind kind = AdKind::Interstitial;
        float left = 0.f;
        ShowEnd end = ShowEnd::Completed;
    };
    struct Banner {
        BannerState state = BannerState::Unloaded;
        std::string placement;
        BannerSize size = BannerSize::Banner;
        BannerPosition position = BannerPosition::TopCenter;
        float loadLeft = 0.f;
        bool showWhenLoaded = false;
    };

    Slot* slot(std::string_view id);
    const Slot* slot(std::string_view id) const;
    float secondsSetting(float value, const char* field) const;
    void endShow(ShowEnd end);
    void advance(float dt);

    Engine& engine_;
    std::string name_;
    AdNetworkSettings settings_;
    AdPolicy policy_ = AdPolicy::Ready;
    bool viewerCloses_ = false;
    bool initialized_ = false;
    bool testMode_ = false;
    std::vector<Slot> slots_;
    Show show_;
    std::string endedPlacement_;  // the show that just ended, while its listeners hear of it
    Banner banner_;
    // Queued callbacks. Entries are reused, never shrunk, so a frame's posts allocate nothing once they have grown.
    struct Posted {
        std::function<void()> call;
        std::function<void(const std::string&)> callAbout;
        std::string placement;
    };
    Posted& nextPosted();
    std::vector<Posted> pending_, running_;
    size_t pendingCount_ = 0, runningCount_ = 0;
};

}  // namespace engine
