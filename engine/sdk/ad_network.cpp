/*
 * Simulates an ad network with countdowns: a requested placement becomes loaded after loadSeconds,
 * a show lasts showSeconds or skipSeconds, and the policy decides whether ads load, are skipped or
 * fail. beginFrame() drives it, first advancing the countdowns and then running the posted
 * callbacks. Full-screen ads live in slots_ with one running show in show_, while the single
 * banner has its own state. Requests may come before initialize(), but nothing loads or shows
 * until it has succeeded.
 */
#include "engine/sdk/ad_network.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/log.h"

namespace engine {
namespace {
// Frame times summed in floats fall a hair short of the delay they add up to.
constexpr float kTimeEpsilon = 1e-4f;

// Indexed by the numeric value of AdPolicy, so the order must match the enum; setPolicy() also
// takes the length as the number of valid policies.
constexpr const char* kPolicyNames[] = {"ready", "none", "skip", "fail"};
constexpr const char* kKindNames[] = {"interstitial", "rewarded", "banner"};
}  // namespace

std::optional<AdPolicy> parseAdPolicy(std::string_view text) {
    // The match is exact, including case: "skip" is found, "Skip" gives nullopt.
    for (size_t i = 0; i < std::size(kPolicyNames); ++i)
        if (text == kPolicyNames[i]) return static_cast<AdPolicy>(i);
    return std::nullopt;
}

const char* adPolicyName(AdPolicy policy) {
    const auto i = static_cast<size_t>(policy);
    return i < std::size(kPolicyNames) ? kPolicyNames[i] : "?";
}

const char* adKindName(AdKind kind) {
    const auto i = static_cast<size_t>(kind);
    return i < std::size(kKindNames) ? kKindNames[i] : "?";
}

void AdPlacement::describe(TypeBuilder<AdPlacement>& type) {
    type.field("id", &AdPlacement::id).field("kind", &AdPlacement::kind);
}

AdNetworkSettings AdNetworkSettings::networkA() {
    AdNetworkSettings s;
    s.accountId = "test-app-a";
    s.placements = {
        {"Interstitial_A", AdKind::Interstitial}, {"Rewarded_A", AdKind::Rewarded}, {"Banner_A", AdKind::Banner}};
    return s;
}

AdNetworkSettings AdNetworkSettings::networkB() {
    AdNetworkSettings s;
    s.accountId = "test-game-b";
    // The mediator's placements, the revive offer's "rewardedVideo" and the default placement "video".
    s.placements = {{"Interstitial_Android", AdKind::Interstitial},
                    {"Rewarded_Android", AdKind::Rewarded},
                    {"rewardedVideo", AdKind::Rewarded},
                    {"video", AdKind::Interstitial},
                    {"Banner_Android", AdKind::Banner}};
    s.defaultPlacement = "video";
    return s;
}

void AdNetworkSettings::describe(TypeBuilder<AdNetworkSettings>& type) {
    type.field("accountId", &AdNetworkSettings::accountId)
        .field("placements", &AdNetworkSettings::placements)
        .field("defaultPlacement", &AdNetworkSettings::defaultPlacement)
        .field("loadSeconds", &AdNetworkSettings::loadSeconds)
        .field("showSeconds", &AdNetworkSettings::showSeconds)
        .field("skipSeconds", &AdNetworkSettings::skipSeconds);
}

AdNetwork::AdNetwork(Engine& engine, std::string name, AdNetworkSettings settings)
    : engine_(engine), name_(std::move(name)), settings_(std::move(settings)) {
    // The destructor unregisters through the same reference, so the engine must outlive this
    // object.
    engine_.addFrameService(*this);
}

AdNetwork::~AdNetwork() {
    engine_.removeFrameService(*this);
}

void AdNetwork::setPolicy(AdPolicy policy) {
    if (static_cast<size_t>(policy) >= std::size(kPolicyNames)) {
        log::error("{}: policy {} does not exist; kept {}", name_, static_cast<int32_t>(policy), adPolicyName(policy_));
        return;
    }
    policy_ = policy;
    // Only a switch to None acts at once. Loaded ads are withdrawn with a full load time ahead of
    // them, which advance() counts down once another policy is set; a running show is left to
    // finish.
    if (policy_ != AdPolicy::None) return;
    for (Slot& s : slots_) {
        if (!s.loaded) continue;
        s.loaded = false;
        s.loadLeft = secondsSetting(settings_.loadSeconds, "loadSeconds");
        placementUnloaded(s.placement);
    }
    // A banner on screen stays, and a loading one keeps its state with its countdown at a
    // standstill.
    if (banner_.state == BannerState::Hidden) banner_ = Banner{BannerState::Unloaded, {}, {}, banner_.position};
}

bool AdNetwork::isLoaded(std::string_view placement) const {
    const Slot* s = slot(placement);
    return initialized_ && policy_ != AdPolicy::None && s && s->loaded;
}

float AdNetwork::remainingSeconds() const {
    return show_.active ? std::max(0.f, show_.left) : 0.f;
}

void AdNetwork::closeNow() {
    // Ends with the outcome startShow() chose, however much time is left; skipNow() reports
    // Skipped instead.
    if (show_.active) endShow(show_.end);
}

void AdNetwork::skipNow() {
    if (show_.active) endShow(ShowEnd::Skipped);
}

void AdNetwork::beginFrame(Engine& running) {
    float dt = running.time().unscaledDeltaTime();
    // A NaN would stick in the countdowns: loads would finish at once and a show would never run
    // out. Callbacks posted during advance() still run in this frame.
    advance(std::isfinite(dt) && dt > 0.f ? dt : 0.f);
    if (pendingCount_ == 0) return;
    // Callbacks posted while these run wait for the next frame, so a callback can safely show another ad.
    // The two queues take turns.
    std::swap(pending_, running_);
    // Spent entries stay in the vectors for reuse, so the counts, not the sizes, say how many are
    // live.
    std::swap(pendingCount_, runningCount_);
    for (size_t i = 0; i < runningCount_; ++i) {
        Posted& p = running_[i];
        // A std::exception from one callback is logged, and the callbacks after it still run.
        try {
            if (p.call)
                p.call();
            else if (p.callAbout)
                p.callAbout(p.placement);
        } catch (const std::exception& e) {
            log::error("{}: a callback failed: {}", name_, e.what());
        }
        // Both are cleared because the entry is reused: a leftover call would be chosen ahead of a
        // new callAbout. It also releases whatever the callbacks captured.
        p.call = nullptr;
        p.callAbout = nullptr;
    }
    runningCount_ = 0;
}

const AdPlacement* AdNetwork::findPlacement(std::string_view id) const {
    for (const AdPlacement& p : settings_.placements)
        if (p.id == id) return &p;
    return nullptr;
}

// True only for the call that initialises; a repeat or an empty id changes nothing.
bool AdNetwork::initialize(const std::string& id, const char* idName, bool testMode) {
    if (initialized_) {
        log::warn("{}: already initialised; the second initialisation is ignored", name_);
        return false;
    }
    if (id.empty()) {
        log::error("{}: cannot initialise with an empty {}", name_, idName);
        return false;
    }
    initialized_ = true;
    testMode_ = testMode;
    log::debug("{}: initialised with {} '{}'{}", name_, idName, id, testMode ? " in test mode" : "");
    return true;
}

bool AdNetwork::request(const std::string& placement) {
    const AdPlacement* p = findPlacement(placement);
    if (!p) {
        log::error("{}: placement '{}' is not configured", name_, placement);
        return false;
    }
    if (p->kind == AdKind::Banner) {
        log::error("{}: placement '{}' is a banner, not an ad to load", name_, placement);
        return false;
    }
    if (Slot* s = slot(placement)) {
        // Asking again is harmless: a running countdown or a loaded ad is kept, and the answer is
        // still true, which means accepted rather than loaded.
        if (!s->requested) {
            s->requested = true;
            s->loadLeft = secondsSetting(settings_.loadSeconds, "loadSeconds");
        }
        return true;
    }
    // The slot may wait here with its full load time; advance() counts it only after
    // initialisation and while the policy is not None.
    slots_.push_back({*p, true, false, secondsSetting(settings_.loadSeconds, "loadSeconds")});
    return true;
}

void AdNetwork::requestAll() {
    for (const AdPlacement& p : settings_.placements)
        if (p.kind != AdKind::Banner && !slot(p.id)) request(p.id);
}

// The first reason found is reported, so an unknown placement gives UnknownPlacement even while
// another ad is showing. Refusals up to NotReady change nothing, whereas Failed has used up the
// loaded ad.
AdNetwork::ShowRefusal AdNetwork::startShow(const std::string& placement) {
    if (!initialized_) return ShowRefusal::NotInitialized;
    const AdPlacement* p = findPlacement(placement);
    if (!p) return ShowRefusal::UnknownPlacement;
    if (p->kind == AdKind::Banner) return ShowRefusal::WrongKind;
    if (show_.active) return ShowRefusal::Busy;
    Slot* s = slot(placement);
    if (!s || !s->loaded || policy_ == AdPolicy::None) return ShowRefusal::NotReady;
    // The ad is spent before the policy is looked at, so under Fail it must load again, starting
    // with the next advance().
    s->loaded = false;
    s->loadLeft = secondsSetting(settings_.loadSeconds, "loadSeconds");
    placementUnloaded(s->placement);
    if (policy_ == AdPolicy::Fail) return ShowRefusal::Failed;
    const bool skip = policy_ == AdPolicy::Skip;
    // Field by field: the placement's name goes into the storage the last show left.
    show_.active = true;
    show_.placement = placement;
    show_.kind = s->placement.kind;
    show_.left = skip ? secondsSetting(settings_.skipSeconds, "skipSeconds")
                      : secondsSetting(settings_.showSeconds, "showSeconds");
    // The outcome is fixed at the start, so a later setPolicy() does not alter a running show.
    show_.end = skip ? ShowEnd::Skipped : ShowEnd::Completed;
    // Called once show_ is complete, so remainingSeconds() already answers for this show.
    showStarted(show_.placement, show_.kind);
    return ShowRefusal::None;
}

std::string AdNetwork::refusalText(ShowRefusal why, const std::string& placement) const {
    switch (why) {
        case ShowRefusal::None:
            return {};
        case ShowRefusal::NotInitialized:
            return "not initialised; cannot show '" + placement + "'";
        case ShowRefusal::UnknownPlacement:
            return "placement '" + placement + "' is not configured";
        case ShowRefusal::WrongKind:
            return "placement '" + placement + "' is a banner";
        case ShowRefusal::NotReady:
            return "placement '" + placement + "' is not ready";
        case ShowRefusal::Busy:
            // Reads the show running now, so the text must be made before that show ends.
            return "'" + show_.placement + "' is still showing; cannot show '" + placement + "'";
        case ShowRefusal::Failed:
            return "placement '" + placement + "' failed to show";
    }
    return {};
}

bool AdNetwork::requestBanner(const std::string& placement, BannerSize size, BannerPosition position,
                              bool showWhenLoaded) {
    const AdPlacement* p = findPlacement(placement);
    if (!p || p->kind != AdKind::Banner) {
        log::error("{}: '{}' is not a configured banner placement", name_, placement);
        return false;
    }
    // The new position applies even to a banner already loaded or shown, without a reload; a new
    // placement or size starts a fresh load below.
    banner_.position = position;
    const bool same = banner_.placement == placement && banner_.size == size;
    if (same && banner_.state == BannerState::Loading) {
        // Wishes add up: a request to show followed by one only to load still shows the banner.
        banner_.showWhenLoaded = banner_.showWhenLoaded || showWhenLoaded;
        return true;
    }
    if (same && (banner_.state == BannerState::Hidden || banner_.state == BannerState::Shown)) {
        if (showWhenLoaded) showLoadedBanner();
        return true;
    }
    banner_ =
        Banner{BannerState::Loading, placement, size, position, secondsSetting(settings_.loadSeconds, "loadSeconds"),
               showWhenLoaded};
    return true;
}

bool AdNetwork::showLoadedBanner() {
    if (banner_.state == BannerState::Shown) return true;
    if (banner_.state != BannerState::Hidden) return false;
    // The state is left at Hidden here, so the banner remains loaded and a later call can succeed
    // under another policy.
    if (policy_ == AdPolicy::Fail) {
        bannerFailed(banner_.placement);
        return false;
    }
    banner_.state = BannerState::Shown;
    return true;
}

void AdNetwork::hideBanner(bool unload) {
    if (unload) {
        banner_ = Banner{BannerState::Unloaded, {}, {}, banner_.position};
        return;
    }
    // Hiding a banner that is still loading does not stop the load; it only makes it end as
    // Hidden.
    banner_.showWhenLoaded = false;
    if (banner_.state == BannerState::Shown) banner_.state = BannerState::Hidden;
}

AdNetwork::Posted& AdNetwork::nextPosted() {
    // Grows only when every entry is in use: with three stored and a count of two, the third is
    // reused. Fill the returned entry before posting again, as growth may move it.
    if (pendingCount_ == pending_.size()) pending_.emplace_back();
    return pending_[pendingCount_++];
}

void AdNetwork::post(std::function<void()> callback) {
    nextPosted().call = std::move(callback);
}

void AdNetwork::post(std::string_view placement, std::function<void(const std::string&)> callback) {
    Posted& p = nextPosted();
    // The name is copied, so the caller's view need only last for this call.
    p.placement.assign(placement);
    p.callAbout = std::move(callback);
}

AdNetwork::Slot* AdNetwork::slot(std::string_view id) {
    for (Slot& s : slots_)
        if (s.placement.id == id) return &s;
    return nullptr;
}

const AdNetwork::Slot* AdNetwork::slot(std::string_view id) const {
    for (const Slot& s : slots_)
        if (s.placement.id == id) return &s;
    return nullptr;
}

float AdNetwork::secondsSetting(float value, const char* field) const {
    // A negative or non-finite time becomes 0, so its countdown is over at the next advance() that
    // counts it.
    if (std::isfinite(value) && value >= 0.f) return value;
    log::error("{}: settings field {} is {}; using 0", name_, field, value);
    return 0.f;
}

void AdNetwork::endShow(ShowEnd end) {
    // The name is copied into a buffer kept for this, as a listener may start the next show at once.
    std::string& placement = endedPlacement_;
    placement = show_.placement;
    const AdKind kind = show_.kind;
    // show_ is reset before showEnded() because startShow() answers Busy while a show is active.
    show_.active = false;
    show_.placement.clear();
    show_.kind = AdKind::Interstitial;
    show_.left = 0.f;
    show_.end = ShowEnd::Completed;
    // Reloading is timed from the end of the show, as advance() passes over the placement while it
    // is showing.
    if (Slot* s = slot(placement)) s->loadLeft = secondsSetting(settings_.loadSeconds, "loadSeconds");
    showEnded(placement, kind, end);
}

void AdNetwork::advance(float dt) {
    if (initialized_ && policy_ != AdPolicy::None) {
        for (Slot& s : slots_) {
            if (!s.requested || s.loaded || (show_.active && show_.placement == s.placement.id)) continue;
            s.loadLeft -= dt;
            // With 0.00005 seconds left the load counts as finished; with 0.001 it waits for
            // another frame.
            if (s.loadLeft > kTimeEpsilon) continue;
            // Set before the hook, so isLoaded() is already true inside placementLoaded().
            s.loaded = true;
            placementLoaded(s.placement);
        }
        if (banner_.state == BannerState::Loading) {
            banner_.loadLeft -= dt;
            if (banner_.loadLeft <= kTimeEpsilon) {
                // Hidden comes first because showLoadedBanner() shows a banner only from that
                // state.
                banner_.state = BannerState::Hidden;
                if (banner_.showWhenLoaded) showLoadedBanner();
                // The wish is spent even if showing failed, so the banner then stays hidden until
                // asked for again.
                banner_.showWhenLoaded = false;
            }
        }
    }
    // Outside the policy check, so a switch to None does not freeze a running show. Loads were
    // counted first, so a placement whose show ends here starts reloading next frame.
    if (show_.active) {
        show_.left -= dt;
        if (show_.left <= kTimeEpsilon) {
            // The show stays active at zero, refusing others as Busy, until closeNow() or
            // skipNow().
            if (viewerCloses_)
                show_.left = 0.f;  // held until the viewer closes it
            else
                endShow(show_.end);
        }
    }
}

}  // namespace engine
