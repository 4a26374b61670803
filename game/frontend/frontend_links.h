// Where the front end reaches the advert mediator: by its registered type name, so that these screens build and
// run before (and without) the ads subsystem. Only this file knows that name and the mediator's members.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace game::frontend {

inline constexpr std::string_view kAdMediatorType = "AdMediator";

/// The live advert mediator (AdMediator.instance) in the active or persistent scene, or null.
engine::Behaviour* adMediator(const engine::Engine& engine);
/// AdMediator.check ← RECEIVER (1 main menu, 0 weapon screen), then AdMediator.ShowRewarded_B_A.
void showRewardedFor(const engine::Behaviour& caller, int32_t receiver);
/// AdMediator.ShowInterstitial_B_A.
void showInterstitial(const engine::Behaviour& caller);

}  // namespace game::frontend
