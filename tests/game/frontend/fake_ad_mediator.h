// A stand-in for the advert mediator while the ads subsystem is not linked: registered under the mediator's name
// only when that name is free, it counts the show requests and pays a "watched" video the way the mediator does,
// to the screen named by check.
#pragma once
#include "engine/scene/behaviour.h"
#include "engine/scene/registry.h"
#include "game/frontend/InventorySystem.h"
#include "game/frontend/MainMenus.h"

namespace fetest {

class FakeAdMediator : public engine::Behaviour {
public:
    int32_t check = -1;
    int32_t rewardedShows = 0;
    int32_t interstitialShows = 0;

    void ShowRewarded_B_A() {
        ++rewardedShows;
        if (check == 1 && game::MainMenus::instance) game::MainMenus::instance->GiveReward();
        if (check == 0 && game::InventorySystem::inventorySystem) game::InventorySystem::inventorySystem->GiveReward();
    }
    void ShowInterstitial_B_A() { ++interstitialShows; }

    static void describe(engine::TypeBuilder<FakeAdMediator>& type) {
        type.field("check", &FakeAdMediator::check)
            .method("ShowRewarded_B_A", &FakeAdMediator::ShowRewarded_B_A)
            .method("ShowInterstitial_B_A", &FakeAdMediator::ShowInterstitial_B_A);
    }

    /// True when the stand-in serves the mediator's name (the real mediator is not linked).
    static bool standIn() {
        auto& registry = engine::Registry::global();
        if (!registry.find("AdMediator")) registry.add<FakeAdMediator>("AdMediator");
        return registry.find("AdMediator")->cppType == std::type_index(typeid(FakeAdMediator));
    }
};

}  // namespace fetest
