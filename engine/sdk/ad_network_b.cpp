/*
 * Turns the shared network's hooks and refusals into listener calls. Each notification is posted
 * as a lambda that walks the listener list when it is delivered, so listeners are not called from
 * inside show or showBanner. A show that starts is reported by the showStarted and showEnded
 * hooks, while one that cannot start goes through refuse, so either way the caller hears a finish.
 * Metadata is stored apart and affects no ad.
 */
#include "engine/sdk/ad_network_b.h"

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr const char* kWhat = "ad network B";
}  // namespace

const char* showResultName(AdNetworkB::ShowResult result) {
    switch (result) {
        case AdNetworkB::ShowResult::Failed:
            return "failed";
        case AdNetworkB::ShowResult::Skipped:
            return "skipped";
        case AdNetworkB::ShowResult::Finished:
            return "finished";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return "?";
}

AdNetworkB::AdNetworkB(Engine& engine, AdNetworkSettings settings) : AdNetwork(engine, kWhat, std::move(settings)) {
    engine.provide<AdNetworkB>(this);
}

AdNetworkB::~AdNetworkB() {
    if (engine().service<AdNetworkB>() == this) engine().provide<AdNetworkB>(nullptr);
}

void AdNetworkB::addListener(Listener& listener) {
    listeners_.add(listener);
}

void AdNetworkB::removeListener(Listener& listener) {
    listeners_.remove(listener);
}

void AdNetworkB::initialize(const std::string& gameId, bool testMode) {
    // An empty id or a repeated call stops here, so placements are not requested again.
    if (!AdNetwork::initialize(gameId, "game id", testMode)) return;
    requestAll();
}

bool AdNetworkB::isReady() const {
    return isReady(settings().defaultPlacement);
}

bool AdNetworkB::isReady(const std::string& placement) const {
    return isLoaded(placement);
}

void AdNetworkB::show() {
    if (settings().defaultPlacement.empty()) {
        log::error("{}: no default placement is configured", kWhat);
        // Listeners still get an error and a Failed finish, here with an empty placement id.
        refuse({}, "no default placement is configured");
        return;
    }
    show(settings().defaultPlacement);
}

void AdNetworkB::show(const std::string& placement) {
    const ShowRefusal why = startShow(placement);
    if (why == ShowRefusal::None) return;
    const std::string text = refusalText(why, placement);
    // Asking while not ready, busy or under the Fail policy is ordinary; anything else is a mistake in the caller.
    if (why == ShowRefusal::NotReady || why == ShowRefusal::Busy || why == ShowRefusal::Failed)
        log::debug("{}: {}", kWhat, text);
    else
        log::error("{}: {}", kWhat, text);
    refuse(placement, text);
}

void AdNetworkB::setBannerPosition(BannerPosition position) {
    // The position is kept even before a banner is requested, and the next showBanner passes it
    // on.
    AdNetwork::setBannerPosition(position);
}

void AdNetworkB::showBanner(const std::string& placement) {
    // Tested before requesting so that listeners hear this reason instead of "not configured".
    if (!isInitialized()) {
        log::error("{}: not initialised; cannot show banner '{}'", kWhat, placement);
        post([this] { listeners_.forEach(kWhat, [](Listener& l) { l.onAdError("banner: not initialised"); }); });
        return;
    }
    // Reuses the current size and position; the final true shows the banner as soon as it has
    // loaded.
    if (!requestBanner(placement, bannerSize(), bannerPosition(), true)) {
        post([this, placement] {
            listeners_.forEach(kWhat,
                               [&](Listener& l) { l.onAdError("banner '" + placement + "' is not configured"); });
        });
    }
}

void AdNetworkB::hideBanner(bool destroy) {
    AdNetwork::hideBanner(destroy);
}

void AdNetworkB::setMetaData(const AdMetaData& meta) {
    if (meta.category.empty()) {
        log::error("{}: metadata without a category is ignored", kWhat);
        return;
    }
    // Merges into the category, creating it on first use: stored a=1, b=2 followed by b=3 leaves
    // a=1, b=3.
    auto& stored = metaData_[meta.category];
    for (const auto& [key, value] : meta.entries) stored[key] = value;
}

std::optional<std::string> AdNetworkB::metaData(const std::string& category, const std::string& key) const {
    // Looks up with find, since operator[] would add empty entries and cannot be used on a const
    // map.
    auto c = metaData_.find(category);
    if (c == metaData_.end()) return std::nullopt;
    auto e = c->second.find(key);
    if (e == c->second.end()) return std::nullopt;
    return e->second;
}

void AdNetworkB::placementLoaded(const AdPlacement& placement) {
    post(placement.id,
         [this](const std::string& id) { listeners_.forEach(kWhat, [&](Listener& l) { l.onAdReady(id); }); });
}

void AdNetworkB::showStarted(const std::string& placement, AdKind) {
    post(placement,
         [this](const std::string& shown) { listeners_.forEach(kWhat, [&](Listener& l) { l.onAdStarted(shown); }); });
}

void AdNetworkB::showEnded(const std::string& placement, AdKind, ShowEnd end) {
    // Failed never comes from here: a show that has started can only finish or be skipped.
    const ShowResult result = end == ShowEnd::Completed ? ShowResult::Finished : ShowResult::Skipped;
    post(placement, [this, result](const std::string& shown) {
        listeners_.forEach(kWhat, [&](Listener& l) { l.onAdFinished(shown, result); });
    });
}

void AdNetworkB::bannerFailed(const std::string& placement) {
    post([this, placement] {
        listeners_.forEach(kWhat, [&](Listener& l) { l.onAdError("banner '" + placement + "' failed to show"); });
    });
}

void AdNetworkB::refuse(const std::string& placement, const std::string& message) {
    // The strings are captured by copy because the caller's may be gone by delivery. Two separate
    // passes let every listener hear the error before any hears the finish.
    post([this, placement, message] {
        listeners_.forEach(kWhat, [&](Listener& l) { l.onAdError(message); });
        listeners_.forEach(kWhat, [&](Listener& l) { l.onAdFinished(placement, ShowResult::Failed); });
    });
}

}  // namespace engine
