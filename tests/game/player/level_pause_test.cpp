// Pausing the level during the chase camera reaches the road traffic: every vehicle's path follower, the pool's
// spawn flags and the tanks on the road.
#include "engine/kit/spline_follower.h"
#include "game/targets/ObjectPooling.h"
#include "game/targets/TankAi.h"
#include "player_test_support.h"

namespace playertest {
namespace {

class LevelPauseTest : public PlayerTest {};

TEST_F(LevelPauseTest, PauseAndResumeHoldEveryVehicleOfATrafficPoolAndItsSpawning) {
    Rig rig = buildRig();
    Level level = buildLevel(rig.player, rig.launcher, 5);
    frames(1);

    // The pool stays inactive so that it spawns nothing of its own; the road holds a car and a tank.
    engine::SceneObject& traffic = make("Traffic", level.root);
    traffic.setActive(false);
    auto& pool = traffic.addComponent<game::ObjectPooling>();
    engine::SceneObject& road = make("Road", level.root);
    road.setActive(false);
    pool.Parent = &road;
    pool.ischeck = true;
    auto& carPath = make("Car", &road).addComponent<engine::SplineFollower>();
    engine::SceneObject& tankObject = make("Tank", &road);
    auto& tankPath = tankObject.addComponent<engine::SplineFollower>();
    auto& tank = tankObject.addComponent<game::TankAi>();
    tank.startStop = true;

    // An empty road is left untouched.
    engine::SceneObject& quiet = make("QuietTraffic", level.root);
    quiet.setActive(false);
    auto& idle = quiet.addComponent<game::ObjectPooling>();
    idle.Parent = &make("QuietRoad", level.root);
    idle.ischeck = true;

    level.spawner->Targets = {&traffic, &quiet};
    rig.controller->Pause();
    EXPECT_TRUE(carPath.paused());
    EXPECT_TRUE(tankPath.paused());
    EXPECT_FALSE(tank.startStop);
    EXPECT_FALSE(pool.ischeck);
    EXPECT_TRUE(pool.hitting);
    EXPECT_TRUE(idle.ischeck) << "a pool with no vehicle on the road keeps its flags";
    EXPECT_FALSE(idle.hitting);

    rig.controller->Resume();
    EXPECT_FALSE(carPath.paused());
    EXPECT_FALSE(tankPath.paused());
    EXPECT_TRUE(tank.startStop);
    EXPECT_TRUE(pool.ischeck);
    EXPECT_FALSE(pool.hitting);
}

}  // namespace
}  // namespace playertest
