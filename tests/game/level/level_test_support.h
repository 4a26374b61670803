// Shared pieces of the level tests: stand-ins for the collaborators other subsystems build, registry field access,
// and a level scene built in code. The mediator and store-link stand-ins have names of their own, so they count
// calls whether or not the real types are registered; the launcher stand-in takes the name "RPG" only while it
// is free, and the tests use whichever type holds it.
#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/progress.h"
#include "engine/runtime/engine_services.h"
#include "engine/scene/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/level/GamePlay.h"
#include "game/level/level_links.h"
#include "game/progress/GameManager.h"
#include "game/register_game_types.h"

namespace level_test {

struct AdMediatorProbe : engine::Behaviour {
    int32_t interstitials = 0;
    void ShowInterstitial_B_A() { ++interstitials; }
    static void describe(engine::TypeBuilder<AdMediatorProbe>& t) {
        t.field("interstitials", &AdMediatorProbe::interstitials)
            .method("ShowInterstitial_B_A", &AdMediatorProbe::ShowInterstitial_B_A);
    }
};

struct LinkScriptProbe : engine::Behaviour {
    int32_t rated = 0;
    void Rate_Us() { ++rated; }
    static void describe(engine::TypeBuilder<LinkScriptProbe>& t) {
        t.field("rated", &LinkScriptProbe::rated).method("Rate_Us", &LinkScriptProbe::Rate_Us);
    }
};

struct RpgProbe : engine::Behaviour {
    int32_t ammo = 200;
    float aimFOV = 45.f;
    static void describe(engine::TypeBuilder<RpgProbe>& t) {
        t.field("ammo", &RpgProbe::ammo).field("aimFOV", &RpgProbe::aimFOV);
    }
};

// Listens to a scene event (a list of UiCall bindings).
struct EventProbe : engine::Behaviour {
    int32_t count = 0;
    void Count() { ++count; }
    static void describe(engine::TypeBuilder<EventProbe>& t) { t.method("Count", &EventProbe::Count); }
};

inline void registerTypes() {
    auto& r = engine::Registry::global();
    engine::registerEngineTypes(r);
    game::registerGameTypes(r);
    r.add<AdMediatorProbe>("LevelTestAdMediator");
    r.add<LinkScriptProbe>("LevelTestLinkScript");
    if (!r.find("RPG")) r.add<RpgProbe>("RPG");
    r.add<EventProbe>("LevelTestEvents");
}

/// The registered field NAME of B, which must be of C++ type F.
template <typename F>
F& field(engine::Behaviour& b, std::string_view name) {
    const engine::TypeInfo* t = b.type();
    const engine::FieldInfo* f = t ? t->field(name) : nullptr;
    if (!f || f->ops != &engine::fieldOps<F>()) throw std::runtime_error("no field " + std::string(name));
    return *static_cast<F*>(f->access(t->self(&b)));
}

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTypes();
        engine::progress().deleteAll();
        game::GameManager::resetGlobals();
        game::level::collaborators().adMediator = "LevelTestAdMediator";
        game::level::collaborators().linkScript = "LevelTestLinkScript";
        mediator = make("Mediator").addComponent<AdMediatorProbe>();
    }
    void TearDown() override {
        game::level::collaborators() = {};
        engine::progress().deleteAll();
        game::GameManager::resetGlobals();
    }

    engine::Scene& scene() { return engine.activeScene(); }
    engine::SceneObject& make(const std::string& name, engine::SceneObject* parent = nullptr, bool active = true) {
        engine::SceneObject& o = scene().createObject(name, parent);
        o.setActive(active);
        return o;
    }
    engine::Text& label(const std::string& name, engine::SceneObject* parent = nullptr) {
        return make(name, parent).addComponent<engine::Text>();
    }
    engine::Behaviour& launcher(const std::string& name) {
        return *make(name, nullptr, false).addComponent(*engine::Registry::global().find("RPG"));
    }
    void frames(int n) { engine.runFrames(n, dt); }

    /// Interstitials asked for so far (the stand-in mediator lives in the first scene only).
    int interstitials() { return mediator ? mediator->interstitials : 0; }

    /// A mode scene with LEVELS levels (each 60 s, 2 targets, 5 rockets, reward 100 × (index + 1)); the controller
    /// stays inactive until begin(), so its fields can still be changed.
    game::GamePlay& build(int levels = 11) {
        engine::SceneObject& root = make("Controller", nullptr, false);
        game::GamePlay& gp = root.addComponent<game::GamePlay>();
        player = &make("Player");
        gp.Player = player;
        for (int i = 0; i < levels; ++i) {
            const std::string n = std::to_string(i);
            engine::SceneObject& spot = make("Spot" + n);
            spot.transform().setPosition({static_cast<float>(i), 2.f, 10.f * static_cast<float>(i)});
            spot.transform().setEulerAngles({0.f, 30.f * static_cast<float>(i), 0.f});
            gp.PlayerPos.push_back(spot);
            gp.Levels.push_back(make("Level" + n, nullptr, false));
            engine::SceneObject& panel = make("Objective" + n, nullptr, false);
            label("Text", &panel).text = "Destroy the targets of level " + n;
            gp.Objectives.push_back(panel);
            gp._levelstats.push_back({"Level " + n, "", 60, 2, 5, 100 * (i + 1)});
        }
        for (auto [ref, name] : dialogs(gp)) *ref = make(name, nullptr, false);
        engine::SceneObject& timeOverPanel = make("Panel", gp.TimeOverDG.get());
        label("Title", &timeOverPanel).text = "Time Over";
        gp.NextBtn = make("NextBtn");
        gp.timer = label("timer");
        gp.Targets = label("Targets");
        gp.Cash = label("Cash");
        gp.PauseText = label("PauseText");
        gp.yourReward = label("yourReward");
        gp.CompleteJet = label("CompleteJet");
        gp.FaileText = label("FaileText");
        gp.experince = label("experince");
        engine::Slider& health = make("HealthBar").addComponent<engine::Slider>();
        health.setMaxValue(200.f);
        health.setValue(200.f);
        gp.HealthBar = health;
        gp.expBar = make("expBar").addComponent<engine::Image>();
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

    engine::Engine engine;
    engine::EngineServices services{engine};
    float dt = 0.25f;  // exact in binary, so whole seconds add up exactly
    engine::Ref<AdMediatorProbe> mediator;
    engine::Behaviour* rocket = nullptr;
    engine::SceneObject* player = nullptr;
};

}  // namespace level_test
