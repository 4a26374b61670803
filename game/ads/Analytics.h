// Starts the analytics SDK once the game runs. On iOS it first asks for tracking authorisation and starts the SDK
// when the answer comes, whatever it is; everywhere else it starts the SDK at once.
#pragma once
#include "engine/scene/behaviour.h"
#include "engine/sdk/analytics_sdk.h"

namespace game {

class Analytics : public engine::Behaviour, public engine::AnalyticsSdk::TrackingListener {
public:
    /// The player has not decided: start the SDK.
    void TrackingListenerNotDetermined();
    /// Tracking is restricted: start the SDK.
    void TrackingListenerRestricted();
    /// The player refused tracking: start the SDK.
    void TrackingListenerDenied();
    /// The player allowed tracking: start the SDK.
    void TrackingListenerAuthorized();

    static void describe(engine::TypeBuilder<Analytics>& type);

private:
    void onStart() override;

    void onTrackingNotDetermined() override { TrackingListenerNotDetermined(); }
    void onTrackingRestricted() override { TrackingListenerRestricted(); }
    void onTrackingDenied() override { TrackingListenerDenied(); }
    void onTrackingAuthorized() override { TrackingListenerAuthorized(); }

    void startSdk();
};

}  // namespace game
