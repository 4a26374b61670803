// One level scene built in code, as the mode scenes lay it out: the level controller with its player spots,
// objective panels, level stats, end dialogs, labels, health bar and shared sound, and per level a root that
// carries its Spawner and an inactive reserve group. The level, player and targets tests all start from it.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/checked.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/level/GamePlay.h"
#include "game/level/Spawner.h"
#include "tests/support/game_fixture.h"

namespace testsupport {

/// What a level scene holds, for the tests to poke at.
struct LevelScene {
    game::GamePlay* game = nullptr;
    engine::SceneObject* player = nullptr;
    std::vector<engine::SceneObject*> roots;     // one per level: Levels
    std::vector<game::Spawner*> spawners;        // on each root
    std::vector<engine::SceneObject*> reserves;  // each spawner's planes[0], inactive until released
    engine::Slider* health = nullptr;            // HealthBar, 200 of 200
    engine::AudioSource* audios = nullptr;
    engine::Text* timeOverTitle = nullptr;  // TimeOverDG's first child's first child

    /// The root, spawner and reserve of level I.
    engine::SceneObject& root(size_t i = 0) const { return *roots.at(i); }
    game::Spawner& spawner(size_t i = 0) const { return *spawners.at(i); }
    engine::SceneObject& reserve(size_t i = 0) const { return *reserves.at(i); }
};

/// Level I's stats when a test gives none: 60 s, 2 targets, 5 rockets, a reward of 100 × (I + 1).
inline game::GamePlay::LevelStats defaultLevelStats(int i) {
    const std::string n = std::to_string(i);
    return {"Level " + n, "", 60, 2, 5, 100 * (i + 1)};
}

/// Builds a level scene in RUN with one level per entry of STATS, for PLAYER (a stand-in object when null). The
/// controller's object stays inactive, so the test may still change its fields; level roots are active only when
/// ROOTS_ACTIVE (a scene that plays them from the start).
inline LevelScene buildLevelScene(GameRun& run, const std::vector<game::GamePlay::LevelStats>& stats,
                                  engine::SceneObject* player = nullptr, bool rootsActive = false) {
    LevelScene l;
    engine::SceneObject& holder = run.make("Controller", nullptr, false);
    l.game = &holder.addComponent<game::GamePlay>();
    game::GamePlay& gp = *l.game;
    l.player = player ? player : &run.make("Player");
    gp.Player = l.player;
    for (size_t i = 0; i < stats.size(); ++i) {
        const std::string n = std::to_string(i);
        const auto f = static_cast<float>(i);
        engine::SceneObject& spot = run.make("Spot" + n, nullptr, {f, 2.f * f, 10.f * f});  // level 0 at the origin
        spot.transform().setEulerAngles({0.f, 30.f * f, 0.f});
        gp.PlayerPos.push_back(spot);
        engine::SceneObject& root = run.make("Level" + n, nullptr, rootsActive);
        l.roots.push_back(&root);
        gp.Levels.push_back(root);
        game::Spawner& spawner = root.addComponent<game::Spawner>();
        l.spawners.push_back(&spawner);
        engine::SceneObject& reserve = run.make("Reserve" + n, &root, false);
        l.reserves.push_back(&reserve);
        spawner.planes = {reserve};
        engine::SceneObject& panel = run.make("Objective" + n, nullptr, false);
        run.make("Text", &panel).addComponent<engine::Text>().text = "Destroy the targets of level " + n;
        gp.Objectives.push_back(panel);
    }
    gp._levelstats = stats;

    for (engine::Ref<engine::SceneObject>* dialog :
         {&gp.LevelCompleteDG, &gp.GameCompleteDG, &gp.PauseDG, &gp.TimeOverDG, &gp.RocketsEnded, &gp.ObjectiveDG,
          &gp.LevelFailedDG, &gp.RateUsDG, &gp.wrongTagretFailed})
        *dialog = run.make(std::string(engine::checked::fieldName(gp, dialog)), nullptr, false);
    engine::SceneObject& timeOverPanel = run.make("Panel", gp.TimeOverDG.get());
    l.timeOverTitle = &run.make("Title", &timeOverPanel).addComponent<engine::Text>();
    l.timeOverTitle->text = "Time Over";
    gp.NextBtn = run.make("NextBtn");

    for (engine::Ref<engine::Text>* label : {&gp.timer, &gp.Targets, &gp.Cash, &gp.PauseText, &gp.yourReward,
                                             &gp.CompleteJet, &gp.FaileText, &gp.experince})
        *label = run.make(std::string(engine::checked::fieldName(gp, label))).addComponent<engine::Text>();
    l.health = &run.make("HealthBar").addComponent<engine::Slider>();
    l.health->setMaxValue(200.f);
    l.health->setValue(200.f);
    gp.HealthBar = l.health;
    l.audios = &run.make("Sound").addComponent<engine::AudioSource>();
    l.audios->playOnAwake = false;
    gp.audios = l.audios;
    gp.expBar = run.make("expBar").addComponent<engine::Image>();
    return l;
}

}  // namespace testsupport
