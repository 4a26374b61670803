// The level tests' fixture: the shared level scene with eleven levels, and the controller's launchers (the one on
// `Rocket` and two listed in rPG, each with its zoom slider) and map markers. Frames are 0.25 s, exact in binary,
// so whole seconds add up exactly.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/level/GamePlay.h"
#include "game/player/RPG.h"
#include "tests/support/game_fixture.h"
#include "tests/support/level_builder.h"

namespace level_test {

using testsupport::field;

// Listens to a scene event (a list of UiCall bindings).
struct EventProbe : engine::Behaviour {
    int32_t count = 0;
    void Count() { ++count; }
    static void describe(engine::TypeBuilder<EventProbe>& t) { t.method("Count", &EventProbe::Count); }
};

class LevelTest : public testsupport::GameTest {
protected:
    LevelTest() : GameTest(0.25f) { engine::Registry::global().add<EventProbe>("LevelTestEvents"); }

    engine::Scene& scene() { return engine.activeScene(); }
    engine::Text& label(const std::string& name, engine::SceneObject* parent = nullptr) {
        return make(name, parent).addComponent<engine::Text>();
    }

    /// A mode scene with LEVELS levels of the default stats; the controller stays inactive until begin(), so its
    /// fields can still be changed.
    game::GamePlay& build(int levels = 11) {
        std::vector<game::GamePlay::LevelStats> stats;
        for (int i = 0; i < levels; ++i) stats.push_back(testsupport::defaultLevelStats(i));
        level = testsupport::buildLevelScene(*this, stats);
        game::GamePlay& gp = *level.game;
        player = level.player;
        rocket = &launcher("RocketLauncher");
        gp.Rocket = rocket->object();
        for (int g = 0; g < 2; ++g) {
            gp.rPG.push_back(launcher("Gun" + std::to_string(g)));
            engine::Slider& zoom = make("Zoom" + std::to_string(g)).addComponent<engine::Slider>();
            zoom.setMaxValue(60.f);
            gp.sliderZoom.push_back(zoom);
        }
        for (int m = 0; m < 2; ++m) gp.HudMap.push_back(make("Marker" + std::to_string(m)));
        return gp;
    }
    /// Every end dialog of GP with its field name.
    static std::vector<std::pair<engine::Ref<engine::SceneObject>*, const char*>> dialogs(game::GamePlay& gp) {
        return {{&gp.LevelCompleteDG, "LevelCompleteDG"},
                {&gp.GameCompleteDG, "GameCompleteDG"},
                {&gp.PauseDG, "PauseDG"},
                {&gp.TimeOverDG, "TimeOverDG"},
                {&gp.RocketsEnded, "RocketsEnded"},
                {&gp.ObjectiveDG, "ObjectiveDG"},
                {&gp.LevelFailedDG, "LevelFailedDG"},
                {&gp.RateUsDG, "RateUsDG"},
                {&gp.wrongTagretFailed, "wrongTagretFailed"}};
    }
    /// Creation now (reads the store), first frame next.
    void begin(game::GamePlay& gp) {
        gp.object().setActive(true);
        frames(1);
    }
    /// A controller built, started and playing.
    game::GamePlay& playing(int levels = 11) {
        game::GamePlay& gp = build(levels);
        begin(gp);
        gp.StartGame();
        return gp;
    }

    static bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
    static std::string text(const engine::Ref<engine::Text>& t) { return t ? t->text : "(no label)"; }

    testsupport::LevelScene level;
    game::RPG* rocket = nullptr;
    engine::SceneObject* player = nullptr;

private:
    // A launcher that never runs: the controller only hands it rockets and a zoom.
    game::RPG& launcher(const std::string& name) { return make(name, nullptr, false).addComponent<game::RPG>(); }
};

}  // namespace level_test
