/*
 * Passes a screen's request for a video to the mediator and, when the screen is due its reward,
 * adds it to the stored cash and redraws the label from the store.
 */
#include "game/frontend/video_reward.h"

#include <string>

#include "engine/math/mathf.h"
#include "engine/platform/progress.h"
#include "game/ads/AdMediator.h"
#include "game/checked.h"

namespace game::frontend {
namespace {
constexpr int32_t kRewardCash = 500;
}  // namespace

void askForRewardedVideo(int32_t receiver) {
    AdMediator* ads = AdMediator::instance.get();
    if (!ads) return;
    // Set before the show is requested, so the payout cannot still point at the other screen.
    ads->check = receiver;
    ads->ShowRewarded_B_A();
}

void payVideoReward(const engine::Behaviour& screen, const engine::Ref<engine::SceneObject>& earnedCoins,
                    const engine::Ref<engine::Text>& cashText) {
    checked::setShown(earnedCoins, true, screen);
    // Added in 64 bits and then limited, so a balance near 2147483647 stops there.
    engine::progress().set("Cash", engine::clampToInt32(int64_t{engine::progress().get("Cash")} + kRewardCash));
    showCash(screen, cashText);
}

void showCash(const engine::Behaviour& screen, const engine::Ref<engine::Text>& cashText) {
    checked::setLabel(cashText, std::to_string(engine::progress().get("Cash")), screen);
}

}  // namespace game::frontend
