/*
 * Keeps a set of advert methods callable by name from scene data, many of them with empty bodies.
 * At start the first instance claims the static reference and is kept across scene loads, while a
 * later one destroys its object. The one lasting effect on the scene comes from inactive(), which
 * switches an object off after a delay.
 */
#include "game/ads/AdCalls.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {
namespace {
constexpr float kEntryWaitSeconds = 0.25f;
}  // namespace

engine::Ref<AdCalls> AdCalls::instance;

// Both closed handlers are overloaded, so their bare addresses would be ambiguous here. The cast
// to SenderOnly picks the form that takes the sender alone.
void AdCalls::describe(engine::TypeBuilder<AdCalls>& type) {
    using SenderOnly = void (AdCalls::*)(engine::Ref<engine::Object>);
    type.field("gameId", &AdCalls::gameId)
        .field("networkCInterstitialId", &AdCalls::networkCInterstitialId)
        .field("networkCRewardedId", &AdCalls::networkCRewardedId)
        .field("testMode", &AdCalls::testMode)
        .field("noVideo", &AdCalls::noVideo)
        .method("InterstitialB", &AdCalls::InterstitialB)
        .method("ShowAdWhenReady", &AdCalls::ShowAdWhenReady)
        .method("InitNetworkB", &AdCalls::InitNetworkB)
        .method("inactive", &AdCalls::inactive)
        .method("getboolvalue", &AdCalls::getboolvalue)
        .method("CallNetworkC", &AdCalls::CallNetworkC)
        .method("CallNetworkC_B", &AdCalls::CallNetworkC_B)
        .method("RewardedVideo", &AdCalls::RewardedVideo)
        .method("ShowAd", &AdCalls::ShowAd)
        .method("RequestInterstitial", &AdCalls::RequestInterstitial)
        .method("RequestRewardBasedVideo", &AdCalls::RequestRewardBasedVideo)
        .method("HandleOnAdClosed", static_cast<SenderOnly>(&AdCalls::HandleOnAdClosed))
        .method("HandleRewardBasedVideoClosed", static_cast<SenderOnly>(&AdCalls::HandleRewardBasedVideoClosed));
}

// The first to start wins, and instance is not set before that, so code that runs earlier can find
// it null.
void AdCalls::onStart() {
    if (!instance) {
        instance = this;
        engine().dontDestroyOnLoad(object());
    } else {
        // Not marked to survive first: that would carry its parents over to the next scene.
        engine().destroy(object());
    }
}

void AdCalls::InterstitialB() {
    // The routine is started by its registered name, so this string has to match the one in
    // describe().
    startRoutine("ShowAdWhenReady");
}

engine::Routine AdCalls::ShowAdWhenReady() {
    co_await engine::wait(kEntryWaitSeconds);
}

engine::Routine AdCalls::InitNetworkB() {
    co_await engine::wait(kEntryWaitSeconds);
}

engine::Routine AdCalls::inactive(float duration) {
    // The reference is tested after the wait rather than before it, because the object may have
    // gone in the meantime.
    co_await engine::wait(duration);
    if (!noVideo) {
        engine::log::error("{}: noVideo is not set; nothing to hide", checked::who(*this));
        co_return;
    }
    noVideo->setActive(false);
}

bool AdCalls::getboolvalue() {
    return false;
}

void AdCalls::CallNetworkC() {}
void AdCalls::CallNetworkC_B() {}
void AdCalls::RewardedVideo() {}
void AdCalls::ShowAd() {}
void AdCalls::RequestInterstitial() {}
void AdCalls::RequestRewardBasedVideo() {}
void AdCalls::HandleOnAdClosed(engine::Ref<engine::Object>, const engine::Value&) {}
// Passes an empty Value on, so both forms end in the two-argument one; behaviour added there
// serves either way of calling.
void AdCalls::HandleOnAdClosed(engine::Ref<engine::Object> sender) {
    HandleOnAdClosed(sender, {});
}
void AdCalls::HandleRewardBasedVideoClosed(engine::Ref<engine::Object>, const engine::Value&) {}
void AdCalls::HandleRewardBasedVideoClosed(engine::Ref<engine::Object> sender) {
    HandleRewardBasedVideoClosed(sender, {});
}

}  // namespace game
