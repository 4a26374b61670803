// A small rig for the advert tests: an engine with its services, the two screens a rewarded video pays (the main
// menu and the weapon screen, each with its cash label and earned-coins notice), and stepping by seconds of frame
// time. A fresh process for every test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/text.h"
#include "game/ads/AdMediator.h"
#include "game/frontend/InventorySystem.h"
#include "game/frontend/MainMenus.h"
#include "tests/support/game_fixture.h"

namespace adstest {

/// The frame time every advert test steps with.
inline constexpr float kDt = 0.1f;

/// Runs `onRemoved` from its removal hook.
class RemovalProbe : public engine::Behaviour {
public:
    std::function<void()> onRemoved;
    void onDestroy() override {
        if (onRemoved) onRemoved();
    }
};

/// The mediator's reward flag.
inline bool& rewardeAds(game::AdMediator& m) {
    return testsupport::field<bool>(m, "rewardeAds");
}

/// A screen a watched video pays: its payouts show as the earned-coins notice and 500 cash each.
template <typename Screen>
struct PaidScreen {
    Screen* screen = nullptr;
    engine::SceneObject* earned = nullptr;
    int32_t cashBefore = engine::progress().get("Cash");

    /// Payouts this screen has made since it was built (none while its notice is hidden).
    int rewards() const { return earned->activeSelf() ? (engine::progress().get("Cash") - cashBefore) / 500 : 0; }
};

/// SCREEN's cash label and earned-coins notice, made under HOLDER.
template <typename Screen>
PaidScreen<Screen> paidScreen(testsupport::GameRun& run, engine::SceneObject& holder) {
    PaidScreen<Screen> s;
    s.screen = &holder.addComponent<Screen>();
    s.screen->cashText = run.make("Cash", &holder).template addComponent<engine::Text>();
    s.earned = &run.make("EarnedCoins", &holder, false);
    s.screen->earnedCoins = s.earned;
    return s;
}

/// One run of the game: engine, services, the two screens, and a mediator when asked for.
struct Rig : testsupport::GameRun {
    PaidScreen<game::MainMenus> menu;
    PaidScreen<game::InventorySystem> weapons;

    Rig() : GameRun(kDt) {
        menu = paidScreen<game::MainMenus>(*this, make("Menu"));
        weapons = paidScreen<game::InventorySystem>(*this, make("Weapons"));
        // Both screens take their singleton places before the first frame a test runs.
        engine.runFrames(1, kDt);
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
    void run(float seconds) { this->seconds(seconds); }
};

/// Resets the process for every test.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::freshProcess(); }
    void TearDown() override { testsupport::freshProcess(); }
};

}  // namespace adstest
