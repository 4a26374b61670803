// The FlyStrike scene as shipped: each level loads and starts without a warning, keeps the rules that make it
// winnable where they can be read off the scene, and the dialogs lead where their buttons say.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/kit/camera_look.h"
#include "engine/kit/spline_follower.h"
#include "engine/kit/target_marker.h"
#include "engine/math/mathf.h"
#include "engine/sdk/ad_network_b.h"
#include "game/level/Spawner.h"
#include "game/player/RPG.h"
#include "game/player/destroyer.h"
#include "game/player/playercontroller.h"
#include "game/player/rocket.h"
#include "game/targets/JetHit.h"
#include "mode_scene_support.h"

namespace {

using contenttest::lookAt;
using contenttest::ModeRun;
using contenttest::waitFor;

// Mode index passed to startLevel, which writes it to SelectedMode and derives the scene name from
// it through modeSceneName. The autopilot test plays the same mode with "--mode 1".
constexpr int32_t kFlyStrike = 1;

// The nearest remover at or above O, as JetHit finds it.
game::destroyer* removerOf(engine::SceneObject& o) {
    for (engine::SceneObject* p = &o; p; p = p->parent())
        if (auto* d = p->getComponent<game::destroyer>()) return d;
    return nullptr;
}

class FlyStrikeLevel : public ::testing::TestWithParam<int32_t> {};

// The objective is checked while its dialog is still open, then the level plays for 30 s (1800
// frames at 1/60 s), and the target rules are read off the scene in the state that play left it
// in.
TEST_P(FlyStrikeLevel, LoadsAndPlaysWithoutAWarningAndKeepsTheRulesOfItsTargets) {
    const int32_t level = GetParam();
    ModeRun run;
    ASSERT_TRUE(run.startLevel(kFlyStrike, level));
    game::GamePlay& gp = run.controller();
    // Fatal asserts, because level indexes both lists below. The suite runs levels 0 to 10, so 11
    // entries make 10 the last valid index.
    ASSERT_EQ(gp.Levels.size(), 11u);
    ASSERT_EQ(gp._levelstats.size(), 11u);
    const auto& stats = gp._levelstats[static_cast<size_t>(level)];
    engine::SceneObject* objective = gp.Objectives[static_cast<size_t>(level)].get();
    ASSERT_TRUE(objective && objective->activeInHierarchy());
    EXPECT_FALSE(objective->getComponent<engine::Text>()->text.empty());

    ASSERT_TRUE(run.click("Game/Dialogs/ObjectiveDG/Panel/StartButton"));
    run.seconds(30.f);
    // The log capture is built before the host in ModeRun, so warnings from loading the scene
    // count here as well as those from the 30 s of play.
    EXPECT_EQ(run.problems(), "") << "level " << level;

    engine::SceneObject* root = gp.Levels[static_cast<size_t>(level)].get();
    ASSERT_TRUE(root && root->activeInHierarchy());
    auto* spawner = root->getComponent<game::Spawner>();
    ASSERT_NE(spawner, nullptr);
    // Compares object identity: a follower on a child of a listed root is still reported, because
    // the follower's own object has to be in Targets.
    auto listed = [&](engine::SceneObject& o) {
        for (auto& t : spawner->Targets)
            if (t.get() == &o) return true;
        return false;
    };
    // Every aircraft that moves is frozen by a cinematic shot, so its follower sits on a root the spawner lists.
    for (auto* f : root->getComponentsInChildren<engine::SplineFollower>(true))
        EXPECT_TRUE(listed(f->object())) << f->object().path() << " moves but is not in Targets";

    int hostiles = 0;
    for (auto* hit : root->getComponentsInChildren<game::JetHit>(true)) {
        // Tag, layer and marker are read from the object that carries the JetHit itself. The
        // remover alone may sit higher up, so it is looked up through the parents.
        engine::SceneObject& body = hit->object();
        EXPECT_TRUE(body.compareTag("Shatterable")) << body.path();
        if (hit->CivilianJet) {
            EXPECT_EQ(body.layer(), 0) << body.path() << ": civilians sit on layer 0";
            EXPECT_EQ(body.getComponent<engine::TargetMarker>(), nullptr)
                << body.path() << ": civilians carry no marker";
            // The search climbs to the root, so a civilian also fails when it is parented anywhere
            // below an object that has a destroyer.
            EXPECT_EQ(removerOf(body), nullptr) << body.path();
            EXPECT_FALSE(hit->planeActivator) << body.path();
        } else {
            ++hostiles;
            EXPECT_EQ(body.layer(), 20) << body.path();
            EXPECT_NE(body.getComponent<engine::TargetMarker>(), nullptr) << body.path();
            EXPECT_NE(removerOf(body), nullptr) << body.path() << ": a wreck must be removed";
        }
    }
    // A level that asks for more kills than it has hostiles could not be completed. Civilians are
    // left out of the count, so adding one does not help a level pass.
    EXPECT_GE(hostiles, stats.TotalTargets) << "enough hostiles can appear to complete the level";
    // Levels without planes skip both checks. Where there are planes, the first entry must be set
    // and activeAfter may equal TotalTargets but not exceed it: with 3 targets, 3 passes and 4
    // fails.
    if (!spawner->planes.empty()) {
        ASSERT_TRUE(spawner->planes[0]);
        EXPECT_LE(spawner->activeAfter, stats.TotalTargets);
    }
}

// Range excludes its end, so this makes Level0 to Level10, matching the 11 entries asserted in the
// test. A new level needs both numbers raised.
INSTANTIATE_TEST_SUITE_P(Levels, FlyStrikeLevel, ::testing::Range(0, 11),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(FlyStrike, APauseAsksForAnInterstitialAndResumeLetsPlayGoOn) {
    ModeRun run;
    ASSERT_TRUE(run.startLevel(kFlyStrike, 2));
    ASSERT_TRUE(run.click("Game/Dialogs/ObjectiveDG/Panel/StartButton"));
    run.seconds(3.f);
    ASSERT_TRUE(run.click("Game/HUD/PauseButton"));
    auto& ads = run.host.services().adsB();
    // No frame runs between the click and these checks, so the ad, the dialog and the zero time
    // scale must all be in place when click returns. The same holds for resuming below.
    EXPECT_TRUE(ads.showing());
    EXPECT_EQ(ads.shownKind(), engine::AdKind::Interstitial);
    EXPECT_TRUE(run.find("Game/Dialogs/PauseDG")->activeInHierarchy());
    EXPECT_EQ(run.host.engine().time().timeScale(), 0.f);
    ads.closeNow();
    ASSERT_TRUE(run.click("Game/Dialogs/PauseDG/Panel/ResumeButton"));
    EXPECT_FALSE(run.find("Game/Dialogs/PauseDG")->activeInHierarchy());
    EXPECT_EQ(run.host.engine().time().timeScale(), 1.f);
    EXPECT_EQ(run.problems(), "");
}

TEST(FlyStrike, AWonLevelPaysUnlocksAndItsNextButtonOpensTheNextLevel) {
    ModeRun run;
    ASSERT_TRUE(run.startLevel(kFlyStrike, 0));
    ASSERT_TRUE(run.click("Game/Dialogs/ObjectiveDG/Panel/StartButton"));
    game::GamePlay& gp = run.controller();
    // Reports the kills straight to the controller, one per required target, so winning and its
    // reward are tested without depending on aim or rocket flight.
    for (int i = 0; i < gp._levelstats[0].TotalTargets; ++i) gp.UpdateKills();
    run.seconds(3.5f);
    EXPECT_TRUE(run.find("Game/Dialogs/LevelCompleteDG")->activeInHierarchy());
    // The default ModeRun keeps its store in memory, so no saved progress is mixed into these
    // values. The amount in the store and the one on the dialog must agree.
    EXPECT_EQ(run.host.store().get("Cash"), 400);
    EXPECT_EQ(run.host.store().get("UnlockedLevel1"), 1);
    EXPECT_EQ(run.find("Game/Dialogs/LevelCompleteDG/Panel/Reward/Value")->getComponent<engine::Text>()->text, "400");
    ASSERT_TRUE(run.click("Game/Dialogs/LevelCompleteDG/Panel/NextButton"));
    run.frames(3);
    // Next leads to the level selection scene with SelectedLevel moved from 0 to 1, not straight
    // into the mode scene.
    EXPECT_EQ(run.host.engine().activeScene().name(), "LevelSelection");
    EXPECT_EQ(run.host.store().get("SelectedLevel"), 1);
    EXPECT_EQ(run.problems(), "");
}

TEST(FlyStrike, EveryButtonCallsAMethodItsTargetHas) {
    ModeRun run;
    ASSERT_TRUE(run.startLevel(kFlyStrike, 0));
    int buttons = 0;
    for (engine::SceneObject* r : run.host.engine().activeScene().roots())
        for (auto* b : r->getComponentsInChildren<engine::Button>(true)) {
            ++buttons;
            ASSERT_FALSE(b->onClick.empty()) << b->object().path();
            for (const engine::UiCall& c : b->onClick) {
                engine::SceneObject* target = c.target.get();
                ASSERT_NE(target, nullptr) << b->object().path();
                bool found = false;
                // With a component name, one and the same behaviour must be of that type and have
                // the method. With an empty name, any behaviour on the target that has the method
                // will do.
                for (auto& behaviour : target->behaviours())
                    found = found || (behaviour->type() && behaviour->type()->method(c.method) &&
                                      (c.component.empty() || behaviour->type()->isA(c.component)));
                EXPECT_TRUE(found) << b->object().path() << " calls " << c.component << "." << c.method;
            }
        }
    // Keeps the loop from passing on a scene where few or no buttons were found.
    EXPECT_GE(buttons, 20);
}

// The whole road of a cinematic shot on the shipped prefabs: aimed at a drone, the rocket freezes the level,
// the chase camera releases it, the drone falls and counts, and the last one wins the level.
TEST(FlyStrike, AimedShotsAtEachDroneWinTheFirstLevel) {
    ModeRun run;
    ASSERT_TRUE(run.startLevel(kFlyStrike, 0));
    ASSERT_TRUE(run.click("Game/Dialogs/ObjectiveDG/Panel/StartButton"));
    game::GamePlay& gp = run.controller();
    auto* input = run.host.engine().service<engine::Input>();
    auto* player = run.find("Game/Player")->getComponent<game::playercontroller>();
    auto* launcher = run.find("Game/Player/Camera/WeaponRoot/Launcher0")->getComponent<game::RPG>();
    for (int drone = 1; drone <= 3; ++drone) {
        // The previous shot must be over before the next one: launcher enabled, action camera
        // released, reload finished and a rocket loaded. This also covers the time the launcher
        // needs to appear after the start.
        ASSERT_TRUE(waitFor(run, 10.f,
                            [&] {
                                return launcher->isActiveAndEnabled() && !player->actionCamera && !player->reloading &&
                                       launcher->currentammo > 0;
                            }))
            << "ready for drone " << drone;
        engine::SceneObject* body = run.find("Level00/Drone" + std::to_string(drone) + "/Body");
        ASSERT_NE(body, nullptr);
        input->setButton("Aim", true);
        for (int f = 0; f < 60; ++f) {  // the launcher comes up to the eye while the view follows the drone
            // Position and view are worked out afresh in each of the 60 frames, so the aim stays
            // on a body that moves during that second.
            lookAt(run, body->transform().position());
            run.frames(1);
        }
        // Aim stays held while Fire1 goes down, which makes this an aimed shot. Both are released
        // before the waits so that neither is still held when the next drone is prepared.
        input->setButton("Fire1", true);
        run.frames(2);
        input->setButton("Fire1", false);
        input->setButton("Aim", false);
        EXPECT_TRUE(waitFor(run, 3.f, [&] { return player->actionCamera; })) << "an aimed shot at drone " << drone;
        // Equality demands exactly one kill per shot: if jetShot went from 0 to 2 at once, it
        // would never equal 1 and the wait would run out.
        EXPECT_TRUE(waitFor(run, 6.f, [&] { return gp.jetShot == drone; })) << "drone " << drone;
    }
    run.seconds(4.f);
    EXPECT_TRUE(run.find("Game/Dialogs/LevelCompleteDG")->activeInHierarchy());
    EXPECT_EQ(run.problems(), "");
}

// Shots are planned at 150–400 units: a plain rocket of any launcher gets there in about a second.
class LauncherShot : public ::testing::TestWithParam<int32_t> {};

TEST_P(LauncherShot, APlainRocketCoversFourHundredUnitsInAboutASecond) {
    const int32_t gun = GetParam();
    ModeRun run;
    ASSERT_TRUE(run.startLevel(kFlyStrike, 0, gun));
    ASSERT_TRUE(run.click("Game/Dialogs/ObjectiveDG/Panel/StartButton"));
    run.seconds(1.5f);  // the launcher is taken out 0.5 s after the start
    auto* input = run.host.engine().service<engine::Input>();
    // Aim is not pressed, so this is the plain shot, and a single frame of Fire1 is enough to fire
    // it.
    input->setButton("Fire1", true);
    run.frames(1);
    input->setButton("Fire1", false);
    engine::SceneObject* shot = nullptr;
    // Only scene roots are searched, so a fired rocket has to be a root object; one parented under
    // the launcher would count as nothing fired.
    for (engine::SceneObject* r : run.host.engine().activeScene().roots())
        if (r->getComponent<game::rocket>()) shot = r;
    ASSERT_NE(shot, nullptr) << "launcher " << gun << " fired nothing";
    // Taken after the firing frame, so the distance covers exactly the 60 frames that follow,
    // whatever the muzzle offset of the launcher.
    const engine::Vec3 from = shot->transform().position();
    run.seconds(1.f);
    const float covered = engine::distance(shot->transform().position(), from);
    // The band is 400 units plus or minus 70, measured in a straight line from start to end.
    EXPECT_GT(covered, 330.f) << "launcher " << gun;
    EXPECT_LT(covered, 470.f) << "launcher " << gun;
}

INSTANTIATE_TEST_SUITE_P(Launchers, LauncherShot, ::testing::Range(0, 7),
                         [](const auto& info) { return "Launcher" + std::to_string(info.param); });

}  // namespace
