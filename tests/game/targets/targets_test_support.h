// A level built in code for the target tests: the level controller with its health bar, shared sound and end
// dialogs, the level root with its spawner and reserve group, and a player controller that only holds the
// fields targets read. Frames are 1/64 s, exact in binary, so waits and timers meet on whole frames.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/physics/contact.h"
#include "engine/platform/progress.h"
#include "engine/runtime/engine_services.h"
#include "engine/scene/engine.h"
#include "engine/ui/slider.h"
#include "game/level/GamePlay.h"
#include "game/level/Spawner.h"
#include "game/level/level_links.h"
#include "game/player/playercontroller.h"
#include "game/progress/GameManager.h"
#include "game/register_game_types.h"

namespace targets_test {

inline constexpr float kDt = 1.f / 64.f;

/// Counts the interstitials the level controller asks for: one per failed or wrong-target end.
struct AdProbe : engine::Behaviour {
    int32_t shown = 0;
    void ShowInterstitial_B_A() { ++shown; }
    static void describe(engine::TypeBuilder<AdProbe>& t) {
        t.method("ShowInterstitial_B_A", &AdProbe::ShowInterstitial_B_A);
    }
};

/// The level controller and what the targets touch around it.
struct Level {
    game::GamePlay* game = nullptr;
    engine::SceneObject* root = nullptr;
    game::Spawner* spawner = nullptr;
    engine::SceneObject* reserve = nullptr;  // the spawner's planes[0], inactive until released
    engine::Slider* health = nullptr;
    engine::AudioSource* audios = nullptr;
    engine::SceneObject* failed = nullptr;       // LevelFailedDG
    engine::SceneObject* wrongTarget = nullptr;  // wrongTagretFailed
};

class TargetsTest : public ::testing::Test {
protected:
    TargetsTest() {
        auto& r = engine::Registry::global();
        engine::registerEngineTypes(r);
        game::registerGameTypes(r);
        r.add<AdProbe>("TargetsTestAdMediator");
        engine::progress().deleteAll();
        game::GameManager::resetGlobals();
        game::level::collaborators().adMediator = "TargetsTestAdMediator";
        engine::random().seed(11);
        ads = &make("Ads").addComponent<AdProbe>();
    }
    ~TargetsTest() override {
        game::level::collaborators() = {};
        engine::progress().deleteAll();
        game::GameManager::resetGlobals();
    }

    engine::SceneObject& make(const std::string& name, engine::SceneObject* parent = nullptr,
                              engine::Vec3 position = {}) {
        engine::SceneObject& o = engine.activeScene().createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    /// A template (prefab) object: copied, never run.
    engine::SceneObject& prefab(const std::string& name) { return engine.templateScene().createObject(name); }

    void frames(int n) { engine.runFrames(n, kDt); }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kDt))); }
    double now() const { return engine.time().time(); }

    /// Removes everything, for the next case of a table (the advert probe comes back).
    void clearScene() {
        for (engine::SceneObject* root : engine.activeScene().roots()) engine.destroy(*root);
        frames(1);
        ads = &make("Ads").addComponent<AdProbe>();
    }

    /// A level controller playing level 0 of one level, TOTAL kills to win, full health (200).
    Level buildLevel(int32_t total = 10, int32_t activeAfter = 5) {
        Level l;
        engine::SceneObject& holder = make("GamePlay");
        holder.setActive(false);
        l.game = &holder.addComponent<game::GamePlay>();
        l.root = &make("Level0");
        l.spawner = &l.root->addComponent<game::Spawner>();
        l.spawner->activeAfter = activeAfter;
        l.reserve = &make("Reserve", l.root);
        l.reserve->setActive(false);
        l.spawner->planes = {l.reserve};
        l.health = &make("HealthBar").addComponent<engine::Slider>();
        l.health->setMaxValue(200.f);
        l.health->setValue(200.f);
        l.audios = &make("Sound").addComponent<engine::AudioSource>();
        l.audios->playOnAwake = false;
        l.failed = &make("LevelFailedDG");
        l.failed->setActive(false);
        l.wrongTarget = &make("wrongTagretFailed");
        l.wrongTarget->setActive(false);

        game::GamePlay& g = *l.game;
        g.Levels = {l.root};
        g.Objectives = {&make("Objective0")};
        g.PlayerPos = {&make("Spot0")};
        game::GamePlay::LevelStats stats;
        stats.levelTime = 0;
        stats.TotalTargets = total;
        stats.rocketsQuantity = 5;
        g._levelstats = {stats};
        g.HealthBar = l.health;
        g.audios = l.audios;
        g.LevelFailedDG = l.failed;
        g.wrongTagretFailed = l.wrongTarget;
        holder.setActive(true);
        frames(1);
        return l;
    }

    /// A player controller that never runs (its object stays inactive): the fields tanks and aircraft read.
    game::playercontroller& playerFields() {
        engine::SceneObject& o = make("Player");
        o.setActive(false);
        game::playercontroller& pc = o.addComponent<game::playercontroller>();
        pc.upparBoydTexture = {{"upper0"}, {"upper1"}, {"upper2"}};
        pc.lowerBodyTexture = {{"lower0"}, {"lower1"}, {"lower2"}};
        pc.material = {{"TankUpper"}, {"TankLower"}};
        return pc;
    }

    /// Delivers a contact with OTHER (tagged TAG) to B, as the physics world would.
    static void touch(engine::Behaviour& b, engine::SceneObject& other, const std::string& tag = "Untagged") {
        engine::Contact c;
        c.other = other;
        c.otherTag = tag;
        b.onContact(c);
    }

    /// Live root objects of the active scene named NAME (copies keep their template's name).
    int count(const std::string& name) {
        int n = 0;
        for (engine::SceneObject* o : engine.activeScene().roots())
            if (o->name() == name && !o->removing()) ++n;
        return n;
    }

    engine::log::Capture log;
    engine::Engine engine;
    engine::EngineServices services{engine};
    AdProbe* ads = nullptr;
};

}  // namespace targets_test
