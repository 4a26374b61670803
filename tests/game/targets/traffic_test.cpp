/*
 * Watches a road fill with vehicles over time and checks what happens to those that reach its end.
 * The first fixture builds an ObjectPooling component that copies templates under a road object,
 * so the road's children are the vehicles and their names show the spawn order. Its tests vary
 * waits, limits, special vehicles and pauses, then count children on either side of an expected
 * spawn. The second fixture pushes a vehicle through a trigger with a CarDestroyer and checks both
 * its removal and whether the level fails.
 */
#include <functional>

#include "engine/kit/spline_follower.h"
#include "engine/kit/spline_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/targets/CarDestroyer.h"
#include "game/targets/JetHit.h"
#include "game/targets/ObjectPooling.h"
#include "game/targets/PathDefiner.h"
#include "game/targets/TankAi.h"
#include "targets_test_support.h"

namespace {

using game::ObjectPooling;

class TrafficTest : public targets_test::TargetsTest {
protected:
    // A vehicle template that follows a spline.
    engine::SceneObject& vehicle(const std::string& name) {
        engine::SceneObject& t = prefab(name);
        // This speed differs from every carSpeed used here, so a copy that kept its template's
        // value would be noticed.
        t.addComponent<engine::SplineFollower>().speed = 5.f;
        return t;
    }
    // A road whose cars stand still where they appear (carSpeed 0) unless CONFIGURE says otherwise.
    ObjectPooling& pool(const std::function<void(ObjectPooling&)>& configure = {}) {
        road = &make("Road");
        spline = &make("Spline").addComponent<engine::SplinePath>();
        spline->points = {{0.f, 0.f, 0.f}, {0.f, 0.f, 100.f}};
        engine::SceneObject& holder = make("Traffic");
        // Activation starts the spawning, so the holder stays inactive until the fields and the
        // changes from configure are written.
        holder.setActive(false);
        ObjectPooling& p = holder.addComponent<ObjectPooling>();
        p.Cars = {&vehicle("Car")};
        p.Parent = road;
        p.SpawnPos = &make("Spawn", nullptr, {0.f, 0.f, -30.f});
        p.pathmanger = spline;
        if (configure) configure(p);
        holder.setActive(true);
        return p;
    }
    // Children are listed in the order they joined the road, so the result doubles as a spawn
    // history as long as nobody has left.
    std::vector<std::string> onRoad() const {
        std::vector<std::string> names;
        for (engine::SceneObject* v : road->children()) names.push_back(v->name());
        return names;
    }
    size_t vehicles() const { return road->children().size(); }
    // The frame after destroy lets the vehicle drop out of the road's children before the next
    // count.
    void leaveRoad(size_t i) {
        engine.destroy(*road->children()[i]);
        frames(1);
    }

    engine::SceneObject* road = nullptr;
    engine::SplinePath* spline = nullptr;
};

TEST_F(TrafficTest, TheDefaultRoadSendsOneAtOnceOneFiveSecondsLaterAndAThirdOnlyWhenThereIsRoom) {
    ObjectPooling& p = pool();
    frames(1);
    ASSERT_EQ(vehicles(), 1u);
    auto* follower = road->children()[0]->getComponent<engine::SplineFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->path.get(), spline);
    EXPECT_EQ(follower->speed, 0.f) << "every vehicle takes the road's carSpeed";
    // The default wait is 5 s. Checks at about 4.9 s and 5.1 s pin the second spawn between them.
    seconds(4.9f);
    EXPECT_EQ(vehicles(), 1u);
    seconds(0.2f);
    EXPECT_EQ(vehicles(), 2u);
    seconds(20.f);
    EXPECT_EQ(vehicles(), 2u) << "MaxOnRoad is 2";

    // A free place is not filled at once: the full 5 s wait starts when the room appears, even
    // though the road had been full for far longer.
    leaveRoad(0);
    seconds(4.9f);
    EXPECT_EQ(vehicles(), 1u);
    seconds(0.2f);
    EXPECT_EQ(vehicles(), 2u);
    EXPECT_FALSE(p.Custom);
}

// The spawn gate counts frame times up to the wait the spawn routine sleeps on the timer queue; the two must agree
// at every frame time, or the routine wakes to a closed gate and the road stops for good.
TEST_F(TrafficTest, ARoadWithRoomKeepsSpawningAtEveryFrameTime) {
    for (const float frameTime : {1.f / 60.f, 1.f / 30.f, 0.02f, 1.f / 144.f}) {
        SCOPED_TRACE(frameTime);
        dt = frameTime;
        pool([](ObjectPooling& p) {
            p.spawnAfterTime = 1.f;
            p.MaxOnRoad = 100;
        });
        // Spawns are due at 0, 1, 2 and so on up to 10 s, which makes 11. The extra half second
        // keeps the count away from a spawn moment, whatever the frame time.
        seconds(10.5f);
        EXPECT_EQ(vehicles(), 11u) << "one at once, then one a second";
        clearScene();
    }
}

TEST_F(TrafficTest, ASuspendedRoadSpawnsNothingUntilItIsResumed) {
    ObjectPooling& p = pool();
    frames(1);
    p.ischeck = false;  // what the player controller's Pause writes
    p.hitting = true;
    // Four default waits pass without a spawn while the road is suspended.
    seconds(20.f);
    EXPECT_EQ(vehicles(), 1u);
    p.hitting = false;  // and Resume
    p.ischeck = true;
    // Time spent suspended does not count. The wait begins afresh on resuming, so nothing comes at
    // 4.9 s and the second vehicle arrives by 5.1 s.
    seconds(4.9f);
    EXPECT_EQ(vehicles(), 1u);
    seconds(0.2f);
    EXPECT_EQ(vehicles(), 2u);
}

TEST_F(TrafficTest, SpecialVehiclesComeInOrderOnceAndThenOrdinaryTrafficReturns) {
    pool([&](ObjectPooling& p) {
        // After this many ordinary vehicles the road switches to special mode; with 1, the very
        // first car triggers it. The mode lasts for TotalSpecialSpawns spawns and then ends for
        // good.
        p.CustomCarAfterNum = 1;
        p.SpecialCars = {&vehicle("Special1"), &vehicle("Special2")};
        p.TotalSpecialSpawns = 2;
        p.spawnAfterTime = 2.f;
        p.specialSpawnAfterTime = 1.f;
        p.MaxOnRoad = 10;
    });
    seconds(7.f);
    const std::vector<std::string> expected = {"Car", "Special1", "Special2", "Car", "Car"};
    EXPECT_EQ(onRoad(), expected);
    seconds(20.f);
    const auto names = onRoad();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Special1"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Special2"), 1);
    // Twenty seconds at one car every 2 s would overfill the road, so it stops at 10: the two
    // specials and eight ordinary cars.
    EXPECT_EQ(names.size(), 10u) << "special spawns count toward MaxOnRoad too";
}

// Two things must agree for a spawn: the routine has to wake and the gate has to be open. With a
// special wait of 0 s the routine wakes before the gate has counted up to its own wait, ends
// without a spawn, and nothing starts another one. Suspending and resuming starts it again.
TEST_F(TrafficTest, ASpecialWaitShorterThanTheGateLeavesTheRoadIdleUntilPauseAndResume) {
    ObjectPooling& p = pool([&](ObjectPooling& p) {
        p.CustomCarAfterNum = 2;  // the second car, after a 5 s wait, switches to special mode
        p.SpecialCars = {&vehicle("Special")};
        p.TotalSpecialSpawns = 1;
        p.specialSpawnAfterTime = 0.f;
        // Leaves room for one more vehicle, so the limit is not what holds back the special one.
        p.MaxOnRoad = 3;
    });
    seconds(30.f);
    EXPECT_EQ(onRoad(), (std::vector<std::string>{"Car", "Car"})) << "the 0 s routine met a closed gate";
    EXPECT_TRUE(p.Custom);

    // Suspends the road for one frame and resumes it, by the same two fields the player controller
    // writes. With a 0 s wait the special vehicle is there two frames later.
    p.ischeck = false;
    p.hitting = true;
    frames(1);
    p.hitting = false;
    p.ischeck = true;
    frames(2);
    EXPECT_EQ(onRoad(), (std::vector<std::string>{"Car", "Car", "Special"}));
    seconds(1.f);
    EXPECT_FALSE(p.Custom) << "ordinary mode returns after the special spawns";
}

// In this mode noOfRepeatetion caps the number of spawns over the road's whole life, not the
// number present. MaxOnRoad is 10, so the cap of 3 is what stops it.
TEST_F(TrafficTest, ARepeatedRoadStopsForGoodAtItsLimit) {
    pool([](ObjectPooling& p) {
        p.repeated = true;
        p.noOfRepeatetion = 3;
        p.spawnAfterTime = 1.f;
        p.MaxOnRoad = 10;
    });
    seconds(20.f);
    EXPECT_EQ(vehicles(), 3u);
    // The index stays 0 because the remaining vehicles move up after each removal. The empty road
    // must then stay empty.
    for (int i = 0; i < 3; ++i) leaveRoad(0);
    seconds(20.f);
    EXPECT_EQ(vehicles(), 0u);
}

// The same template, with a spline follower and a tank, is spawned both ways. On a repeated road
// the tank receives the path and aim points and the follower gets no spline; on an ordinary road
// the follower gets the spline and the tank no path.
TEST_F(TrafficTest, TanksJoinAsTanksOnlyOnARepeatedRoad) {
    for (bool repeated : {false, true}) {
        SCOPED_TRACE(repeated ? "repeated" : "ordinary");
        engine::SceneObject& route = make("TankPath");
        route.addComponent<game::PathDefiner>();
        make("W0", &route);
        make("W1", &route, {0.f, 0.f, 50.f});
        engine::SceneObject& h0 = make("Hit0");
        engine::SceneObject& h1 = make("Hit1");
        engine::SceneObject& templ = vehicle("TankCar");
        game::TankAi& templTank = templ.addComponent<game::TankAi>();
        templTank.ship = true;
        // The copy's list is filled slot by slot and not enlarged. With two hit points and one
        // slot, the first is stored and the second is logged as index 1.
        templTank.BaseHits = {engine::Ref<engine::SceneObject>()};  // one slot for two aim points
        pool([&](ObjectPooling& p) {
            p.Cars = {&templ};
            p.repeated = repeated;
            p.noOfRepeatetion = 5;
            // Used by whichever part drives: as timeToMove for a tank, as speed for a spline
            // follower.
            p.carSpeed = 3;
            p.pathTank = &route;
            p.hitPoints = {&h0, &h1};
        });
        frames(1);
        ASSERT_EQ(vehicles(), 1u);
        engine::SceneObject& copy = *road->children()[0];
        auto* tank = copy.getComponent<game::TankAi>();
        auto* follower = copy.getComponent<engine::SplineFollower>();
        if (repeated) {
            EXPECT_EQ(tank->path.get(), &route);
            EXPECT_EQ(tank->timeToMove, 3.f);
            ASSERT_EQ(tank->BaseHits.size(), 1u);
            EXPECT_EQ(tank->BaseHits[0].get(), &h0);
            EXPECT_EQ(log.count("BaseHits (from ObjectPooling.hitPoints)[1] is outside"), 1);
            EXPECT_EQ(follower->path.get(), nullptr);
        } else {
            EXPECT_EQ(tank->path.get(), nullptr);
            EXPECT_EQ(follower->path.get(), spline);
            EXPECT_EQ(follower->speed, 3.f);
        }
        clearScene();
    }
}

// A spawn that finds no template still counts toward the total. With one special vehicle and a
// total of 3, entry 0 spawns, entries 1 and 2 are logged once each, and the mode then ends as
// usual.
TEST_F(TrafficTest, TemplateListsTooShortAreLoggedAndNothingBeyondThemSpawns) {
    ObjectPooling& special = pool([&](ObjectPooling& p) {
        p.CustomCarAfterNum = 1;
        p.SpecialCars = {&vehicle("Special")};
        p.TotalSpecialSpawns = 3;  // two more than there are
        p.specialSpawnAfterTime = 1.f;
        p.spawnAfterTime = 1.f;
        p.MaxOnRoad = 10;
    });
    seconds(10.f);
    const auto names = onRoad();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Special"), 1);
    EXPECT_EQ(log.count("SpecialCars[1] is outside the list (1 entries)"), 1);
    EXPECT_EQ(log.count("SpecialCars[2] is outside the list (1 entries)"), 1);
    EXPECT_FALSE(special.Custom) << "ordinary traffic still returns";
    EXPECT_GT(names.size(), 3u);
    // Removes the first road, so the counts below belong to the pool with the empty list.
    clearScene();

    pool([](ObjectPooling& p) { p.Cars.clear(); });
    seconds(1.f);
    EXPECT_EQ(vehicles(), 0u);
    EXPECT_EQ(log.count("ObjectPooling on Traffic: Cars[0] is outside the list (0 entries)"), 1);
}

class CarDestroyerTest : public targets_test::TargetsTest {};

// A target that gets through fails the level unless it is civilian, marked failer or already
// destroyed. The vehicle is removed in every case, also when nothing on it can report.
TEST_F(CarDestroyerTest, AnEscapingTargetFailsTheLevelAndEveryVehicleIsRemoved) {
    enum class Reporter { None, Jet, Tank };
    struct Case {
        const char* name;
        Reporter reporter;
        bool civilian, failer, destroyed;
        int colliders;
        bool fails;
    };
    const Case cases[] = {
        {"hostile vehicle", Reporter::Jet, false, false, false, 1, true},
        {"hostile vehicle with two colliders", Reporter::Jet, false, false, false, 2, true},
        {"tank", Reporter::Tank, false, false, false, 1, true},
        {"civilian", Reporter::Jet, true, false, false, 1, false},
        {"failer", Reporter::Jet, false, true, false, 1, false},
        {"destroyed target", Reporter::Jet, false, false, true, 1, false},
        {"destroyed tank", Reporter::Tank, false, false, true, 1, false},
        {"unreported vehicle", Reporter::None, false, false, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LevelScene level = buildLevel();
        engine::SceneObject& end = make("RoadEnd", nullptr, {0.f, 0.f, 10.f});
        // The trigger is 2 deep and centred at z = 10, so it spans 9 to 11, well inside the
        // distance the vehicle is pushed.
        end.addComponent<engine::BoxCollider>().size = {4.f, 4.f, 2.f};
        end.getComponent<engine::BoxCollider>()->isTrigger = true;
        end.addComponent<game::CarDestroyer>();

        // The collider and the reporter sit on Body, while the object expected to vanish is its
        // parent, Vehicle. The nesting is therefore part of what is tested.
        engine::SceneObject& root = make("Vehicle", &make("Road"));
        engine::SceneObject& body = make("Body", &root);
        for (int i = 0; i < c.colliders; ++i)
            body.addComponent<engine::BoxCollider>();  // the same shape twice: both touch in the same step
        // Kinematic, so the position set in the loop below decides where it is and gravity does
        // not pull it off the road.
        body.addComponent<engine::Rigidbody>().isKinematic = true;
        if (c.reporter == Reporter::Jet) {
            auto& jet = body.addComponent<game::JetHit>();
            jet.CivilianJet = c.civilian;
            jet.failer = c.failer;
            // Gives the component a frame to come alive before Destroyed() may be called on it.
            frames(1);
            if (c.destroyed) jet.Destroyed();
        } else if (c.reporter == Reporter::Tank) {
            auto& tank = body.addComponent<game::TankAi>();
            tank.ship = true;
            frames(1);
            tank.startStop = false;  // parked until pushed through
            if (c.destroyed) tank.Destroyed();
        }
        const int adsBefore = interstitials();
        engine::Ref<engine::SceneObject> vehicle = root;
        // The vehicle check ends the loop once the object is gone, since root refers to that same
        // object and must not be moved afterwards. A full run would reach z = 19.8.
        for (int i = 0; i < 100 && vehicle; ++i) {
            root.transform().setPosition({0.f, 0.f, 0.2f * static_cast<float>(i)});
            frames(1);
        }
        EXPECT_FALSE(vehicle) << "removed at the end of the road";
        EXPECT_EQ(level.game->LevelFailedDG->activeSelf(), c.fails);
        // Two colliders touch in the same step, but they belong to one escape and may bring only
        // one failed end.
        EXPECT_EQ(interstitials() - adsBefore, c.fails ? 1 : 0) << "one failed end per escape";
        EXPECT_TRUE(end.activeSelf());
        clearScene();
    }
}

TEST_F(CarDestroyerTest, AnObjectWithoutAParentIsNotRemoved) {
    buildLevel();
    engine::SceneObject& end = make("RoadEnd", nullptr, {0.f, 0.f, 10.f});
    end.addComponent<engine::BoxCollider>().isTrigger = true;
    end.addComponent<game::CarDestroyer>();
    // Made without a parent, in contrast to the vehicles above. The end of the road removes the
    // parent of what touches it, so here there is nothing to take away.
    engine::SceneObject& loose = make("Loose");
    loose.addComponent<engine::BoxCollider>();
    loose.addComponent<engine::Rigidbody>().isKinematic = true;
    engine::Ref<engine::SceneObject> still = loose;
    // The same sweep from 0 to 19.8 carries the object right through the trigger at z = 10, so its
    // survival is not for want of contact.
    for (int i = 0; i < 100; ++i) {
        loose.transform().setPosition({0.f, 0.f, 0.2f * static_cast<float>(i)});
        frames(1);
    }
    EXPECT_TRUE(still);
}

}  // namespace
