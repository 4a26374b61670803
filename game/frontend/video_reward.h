// The rewarded-video round trip the main menu and the weapon screen share: a screen points the advert mediator's
// payout at itself and asks for a video; when one has been watched the mediator calls the screen's GiveReward.
#pragma once
#include <cstdint>

#include "engine/scene/behaviour.h"
#include "engine/ui/text.h"

namespace game::frontend {

/// AdMediator.check values: who a watched video pays.
inline constexpr int32_t kWeaponScreenReceiver = 0;
inline constexpr int32_t kMainMenuReceiver = 1;

/// AdMediator.instance.check ← RECEIVER, then ShowRewarded_B_A; without a mediator there is no video.
void askForRewardedVideo(int32_t receiver);
/// Pays a watched video on SCREEN: its EARNED_COINS notice shows, "Cash" grows by 500 and its CASH_TEXT follows.
void payVideoReward(const engine::Behaviour& screen, const engine::Ref<engine::SceneObject>& earnedCoins,
                    const engine::Ref<engine::Text>& cashText);
/// SCREEN's CASH_TEXT shows the stored "Cash".
void showCash(const engine::Behaviour& screen, const engine::Ref<engine::Text>& cashText);

}  // namespace game::frontend
