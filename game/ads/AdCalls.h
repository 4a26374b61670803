// A second set of advert entry points that scene buttons and events may call. None of them shows an advert: apart
// from the timed hide of the `noVideo` notice they do nothing or only wait. The first one survives scene loads;
// a later one removes its whole object.
#pragma once
#include <string>

#include "engine/scene/behaviour.h"

namespace game {

class AdCalls : public engine::Behaviour {
public:
    static engine::Ref<AdCalls> instance;

    // Scene data: account ids nothing reads (harmless test values unless the scene sets them)
    std::string gameId = "test-game-b";
    std::string networkCInterstitialId = "test-interstitial-c";
    std::string networkCRewardedId = "test-rewarded-c";
    bool testMode = false;
    engine::Ref<engine::SceneObject> noVideo;  // the "no video available" notice

    /// Starts ShowAdWhenReady; shows nothing.
    void InterstitialB();
    /// Waits 0.25 s of scaled time, then ends.
    engine::Routine ShowAdWhenReady();
    /// Waits 0.25 s of scaled time, then ends.
    engine::Routine InitNetworkB();
    /// Waits DURATION seconds of scaled time, then hides `noVideo`.
    engine::Routine inactive(float duration);
    /// Always false.
    bool getboolvalue();
    /// Does nothing.
    void CallNetworkC();
    /// Does nothing.
    void CallNetworkC_B();
    /// Does nothing.
    void RewardedVideo();
    /// Does nothing.
    void ShowAd();
    /// Does nothing.
    void RequestInterstitial();
    /// Does nothing.
    void RequestRewardBasedVideo();
    /// Does nothing (an ad-closed event from SENDER).
    void HandleOnAdClosed(engine::Ref<engine::Object> sender, const engine::Value& eventData);
    /// The same, by name with the sender only (calls by name carry one argument).
    void HandleOnAdClosed(engine::Ref<engine::Object> sender);
    /// Does nothing (a rewarded-video-closed event from SENDER).
    void HandleRewardBasedVideoClosed(engine::Ref<engine::Object> sender, const engine::Value& eventData);
    /// The same, by name with the sender only.
    void HandleRewardBasedVideoClosed(engine::Ref<engine::Object> sender);

    static void describe(engine::TypeBuilder<AdCalls>& type);

private:
    void onStart() override;
};

}  // namespace game
