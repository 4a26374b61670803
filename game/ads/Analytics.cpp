/*
 * At start, control either goes to the SDK as a tracking request or straight to the start-up step.
 * After a request it comes back through the listener overrides, and all four answers end in that
 * same step. When the SDK service is absent the step is skipped, and the game runs on without
 * analytics.
 */
#include "game/ads/Analytics.h"

#include "engine/platform/platform.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void Analytics::describe(engine::TypeBuilder<Analytics>& type) {
    type.method("TrackingListenerNotDetermined", &Analytics::TrackingListenerNotDetermined)
        .method("TrackingListenerRestricted", &Analytics::TrackingListenerRestricted)
        .method("TrackingListenerDenied", &Analytics::TrackingListenerDenied)
        .method("TrackingListenerAuthorized", &Analytics::TrackingListenerAuthorized);
}

void Analytics::onStart() {
    // Without a platform the game cannot be on iOS as far as it knows, so it starts at once.
    auto* platform = checked::serviceFor<engine::Platform>(*this, "platform", "the iOS check");
    if (platform && platform->id() == engine::PlatformId::Ios) {
        if (auto* sdk = checked::serviceFor<engine::AnalyticsSdk>(*this, "analytics SDK", "the tracking request"))
            sdk->requestTrackingAuthorization(*this);
        // Leave before startSdk, which would otherwise run ahead of the player's answer; from here
        // on only a listener call starts the SDK.
        return;
    }
    startSdk();
}

void Analytics::TrackingListenerNotDetermined() {
    startSdk();
}
void Analytics::TrackingListenerRestricted() {
    startSdk();
}
void Analytics::TrackingListenerDenied() {
    startSdk();
}
void Analytics::TrackingListenerAuthorized() {
    startSdk();
}

void Analytics::startSdk() {
    if (auto* sdk = checked::serviceFor<engine::AnalyticsSdk>(*this, "analytics SDK", "start-up")) sdk->initialize();
}

}  // namespace game
