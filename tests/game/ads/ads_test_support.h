// A small rig for the advert tests: an engine with its services, stand-in reward screens under test-only names,
// and stepping by seconds of frame time.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/progress.h"
#include "engine/runtime/engine_services.h"
#include "engine/scene/engine.h"
#include "game/ads/AdMediator.h"
#include "game/ads/ads_links.h"
#include "game/progress/GameManager.h"
#include "game/register_game_types.h"

namespace adstest {

/// The frame time every advert test steps with.
inline constexpr float kDt = 0.1f;

/// A screen that counts the rewards paid to it; WHICH only makes two distinct types.
template <int Which>
class StandInScreen : public engine::Behaviour {
public:
    int32_t rewards = 0;
    void GiveReward() { ++rewards; }
    static void describe(engine::TypeBuilder<StandInScreen>& type) {
        type.field("rewards", &StandInScreen::rewards).method("GiveReward", &StandInScreen::GiveReward);
    }
};
using StandInMenu = StandInScreen<1>;
using StandInWeapons = StandInScreen<0>;

/// Runs `onRemoved` from its removal hook.
class RemovalProbe : public engine::Behaviour {
public:
    std::function<void()> onRemoved;
    void onDestroy() override {
        if (onRemoved) onRemoved();
    }
};

/// The member FIELD of B's registered type, as F (the test fails when it is not one).
template <typename F>
F& fieldOf(engine::Behaviour& b, std::string_view field) {
    const engine::FieldInfo* f = b.type() ? b.type()->field(field) : nullptr;
    if (!f || f->ops != &engine::fieldOps<F>()) {
        ADD_FAILURE() << "no field " << field;
        static F none{};
        return none;
    }
    return *static_cast<F*>(f->access(b.type()->self(&b)));
}

/// The mediator's reward flag.
inline bool& rewardeAds(game::AdMediator& m) {
    return fieldOf<bool>(m, "rewardeAds");
}

/// Puts the process back as a fresh start would leave it, and points the rewards at the stand-ins.
inline void freshProcess() {
    engine::progress().deleteAll();
    game::GameManager::resetGlobals();
    game::registerGameTypes(engine::Registry::global());
    engine::Registry::global().add<StandInMenu>("AdsTestMenu");
    engine::Registry::global().add<StandInWeapons>("AdsTestWeapons");
    game::ads::rewardReceivers() = {"AdsTestMenu", "AdsTestWeapons"};
}

/// One run of the game: engine, services, the two stand-in screens, and a mediator when asked for.
struct Rig {
    engine::Engine engine;
    engine::EngineServices services{engine};
    StandInMenu* menu = nullptr;
    StandInWeapons* weapons = nullptr;

    Rig() {
        menu = &engine.activeScene().createObject("Menu").addComponent<StandInMenu>();
        weapons = &engine.activeScene().createObject("Weapons").addComponent<StandInWeapons>();
    }
    engine::AdNetworkA& a() { return services.adsA(); }
    engine::AdNetworkB& b() { return services.adsB(); }

    /// A mediator on a new object NAME; SETUP may change its scene data before its first frame.
    template <typename Setup>
    game::AdMediator& addMediator(const std::string& name, Setup&& setup) {
        auto& m = engine.activeScene().createObject(name).addComponent<game::AdMediator>();
        setup(m);
        return m;
    }
    game::AdMediator& addMediator(const std::string& name = "Ads") {
        return addMediator(name, [](game::AdMediator&) {});
    }
    /// A mediator whose networks have started and loaded every placement.
    game::AdMediator& readyMediator() {
        auto& m = addMediator();
        run(1.2f);
        return m;
    }

    /// Runs frames of kDt for SECONDS (rounded to whole frames).
    void run(float seconds) {
        const long frames = std::lround(seconds / kDt);
        if (frames > 0) engine.runFrames(static_cast<int>(frames), kDt);
    }
};

/// Resets the process for every test and puts the reward receivers back afterwards.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override { freshProcess(); }
    void TearDown() override {
        game::ads::rewardReceivers() = {};
        game::GameManager::resetGlobals();
    }
};

}  // namespace adstest
