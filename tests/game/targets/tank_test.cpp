/*
 * Drives tanks along short waypoint paths and checks where they stop, which texture they wear,
 * when they fire and how they end. Each test builds a path and a tank, with the tank held inactive
 * until its fields are set, then advances time in 1/64 s frames and reads transforms, materials,
 * the log or the object count. The texture tests also need a player controller for the lists and
 * materials named like its entries. The last test drops a shell on its own, without a tank, and
 * follows the damage to the level's health.
 */
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material_library.h"
#include "game/targets/PathDefiner.h"
#include "game/targets/TankAi.h"
#include "game/targets/TankBomb.h"
#include "targets_test_support.h"

namespace {

using game::TankAi;

class TankTest : public targets_test::TargetsTest {
protected:
    // A waypoint path root with a point per entry of POINTS.
    engine::SceneObject& path(const std::vector<engine::Vec3>& points, bool reversed = false) {
        engine::SceneObject& root = make("Path");
        root.addComponent<game::PathDefiner>().reversed = reversed;
        // The order of the children is the order of the waypoints, so they are made in the order
        // of the points given.
        for (size_t i = 0; i < points.size(); ++i) make("P" + std::to_string(i), &root, points[i]);
        return root;
    }
    // A boat (no navigation agent) on ROUTE with one aim point; CONFIGURE may change it before it comes alive.
    TankAi& tank(engine::SceneObject* route, const std::function<void(TankAi&)>& configure = {}) {
        engine::SceneObject& o = make("Tank");
        // Activation at the end is what brings the tank alive; until then the defaults and the
        // changes made by configure can be written freely.
        o.setActive(false);
        TankAi& t = o.addComponent<TankAi>();
        t.ship = true;
        t.path = route;
        // The driving speed in units per second: at 4, one frame covers 4/64 = 0.0625 units.
        t.timeToMove = 4.f;
        t.speed = 20.f;
        t.BaseHits = {&make("AimPoint", nullptr, {0.f, 0.f, -50.f})};
        t.Turret = &make("Turret", &o);
        // Runs after the defaults, so a test can replace or clear any of them.
        if (configure) configure(t);
        o.setActive(true);
        return t;
    }
    template <typename F>
    F& field(engine::Behaviour& b, const char* name) {
        const engine::TypeInfo* type = b.type();
        return *static_cast<F*>(type->field(name)->access(type->self(&b)));
    }
};

// The path has two legs of 10 units, so at 4 units per second it takes 5 s. The loop runs for 8 s,
// which leaves time to spare for the stop at the end.
TEST_F(TankTest, ATankDrivesItsPathToTheLastWaypointAndStaysThere) {
    const engine::Vec3 a{0.f, 0.f, 0.f}, b{0.f, 0.f, 10.f}, c{10.f, 0.f, 10.f};
    struct Case {
        const char* name;
        bool reversed;
        engine::Vec3 start, middle, end;
    };
    // The same three points serve both directions; only the expected start and end change places.
    const Case cases[] = {{"forward", false, a, b, c}, {"reversed", true, c, b, a}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::SceneObject& route = path({a, b, c}, k.reversed);
        TankAi& t = tank(&route);
        frames(1);
        EXPECT_LE(engine::distance(t.transform().position(), k.start), 4.f * targets_test::kDt + 1e-4f)
            << "placed on its first waypoint, then one step on";
        float closestToMiddle = 1e9f;
        for (int i = 0; i < 64 * 8; ++i) {
            frames(1);
            closestToMiddle = std::min(closestToMiddle, engine::distance(t.transform().position(), k.middle));
        }
        // Positions are sampled once a frame, 0.0625 units apart, so the nearest sample can miss
        // the exact point but must come well within 0.3.
        EXPECT_LT(closestToMiddle, 0.3f) << "it passes the middle waypoint on the way";
        EXPECT_LT(engine::distance(t.transform().position(), k.end), 0.3f);
        const engine::Vec3 rest = t.transform().position();
        seconds(3.f);
        // An exact comparison, so even a slight jitter around the last waypoint would fail.
        EXPECT_EQ(t.transform().position(), rest) << "at the end of the path it stays";
        engine.destroy(t.object());
        engine.destroy(route);
        frames(1);
    }
}

TEST_F(TankTest, AHaltedTankStandsStill) {
    engine::SceneObject& route = path({{0.f, 0.f, 0.f}, {0.f, 0.f, 20.f}});
    TankAi& t = tank(&route);
    seconds(1.f);
    // Clearing startStop takes effect without another frame: the position read on the next line
    // must still hold a second later.
    t.startStop = false;
    const engine::Vec3 held = t.transform().position();
    seconds(1.f);
    EXPECT_EQ(t.transform().position(), held);
    t.startStop = true;
    seconds(1.f);
    // A full second would cover 4 units; asking for more than 3 leaves room for a gentle restart.
    EXPECT_GT(t.transform().position().z, held.z + 3.f);
}

TEST_F(TankTest, TheFirstLevelOfAModeAlwaysShowsTheSecondTexture) {
    game::playercontroller& pc = playerFields();
    auto& library = services.render().materials();
    // These names match the two entries in the controller's material list, upper body first, which
    // is how the tank's textures find their way here.
    engine::MaterialPtr upper = library.create("TankUpper");
    engine::MaterialPtr lower = library.create("TankLower");
    for (int32_t level : {0, 3}) {
        SCOPED_TRACE(level);
        engine::progress().set("SelectedLevel", level);
        engine::SceneObject& route = path({{0.f, 0.f, 0.f}, {0.f, 0.f, 5.f}});
        TankAi& t = tank(&route);
        frames(1);
        // The index chosen when the tank came alive must fit the controller's texture list, here 0
        // to 2.
        EXPECT_GE(t.textureNum, 0);
        EXPECT_LT(t.textureNum, static_cast<int32_t>(pc.upparBoydTexture.size()));
        // A fixed 2 replaces the chosen index before the textures are applied again. Level 0
        // overrides it with 1, while level 3 uses the 2, so the two cases give different names.
        t.textureNum = 2;
        t.RandomTexture();
        const int32_t used = level == 0 ? 1 : 2;
        const std::string n = std::to_string(used);
        EXPECT_EQ(upper->getTexture("_MainTex").name, "upper" + n);
        EXPECT_EQ(upper->getTexture("_EmissionMap").name, "upper" + n);
        EXPECT_EQ(lower->getTexture("_MainTex").name, "lower" + n);
        EXPECT_EQ(lower->getTexture("_EmissionMap").name, "lower" + n);
        engine.destroy(t.object());
        frames(1);
    }
}

TEST_F(TankTest, TheTextureFollowsTheLevelTheControllerPlays) {
    playerFields();
    engine::MaterialPtr upper = services.render().materials().create("TankUpper");
    services.render().materials().create("TankLower");
    engine::progress().set("SelectedLevel", 4);  // the scene holds one level: level 0 is played
    // With a controller in the scene, the level it plays counts and not the stored number. A
    // stored 4 would keep texture 2; the played level 0 gives texture 1.
    buildLevel();
    TankAi& t = tank(&path({{0.f, 0.f, 0.f}, {0.f, 0.f, 5.f}}));
    frames(1);
    t.textureNum = 2;
    t.RandomTexture();
    EXPECT_EQ(upper->getTexture("_MainTex").name, "upper1") << "the first level's texture";
}

// One tank meets five lists that are too short. Each must be logged and passed over, so that the
// remaining steps still run and report in turn.
TEST_F(TankTest, ListsTooShortForTheirIndexAreLoggedAndSkipped) {
    game::playercontroller& pc = playerFields();
    pc.upparBoydTexture.resize(1);  // level 0 asks for texture 1
    pc.material.resize(1);          // and the lower body needs material 1
    engine::MaterialPtr upper = services.render().materials().create("TankUpper");
    engine::SceneObject& route = path({{0.f, 0.f, 0.f}});  // one waypoint: there is no waypoint 1 to drive to
    TankAi& t = tank(&route, [](TankAi& t) {
        t.ship = false;  // a land tank without a navigation agent or destinations
        t.BaseHits.clear();
    });
    // Sixty-four frames pass here, and the path step fails in each of them, so a count of 1 shows
    // that repeated reports are held back.
    seconds(1.f);
    EXPECT_EQ(log.count("upparBoydTexture[1] is outside"), 1);
    EXPECT_EQ(log.count("material[1] is outside"), 1);
    EXPECT_EQ(log.count("BaseHits[0] is outside"), 1);
    EXPECT_EQ(log.count("Points[0] is outside"), 1);
    EXPECT_EQ(log.count("path waypoints[1] is outside"), 1) << "frame steps report once";
    // The number of messages naming this tank equals the number of all errors, so none came
    // without its owner.
    EXPECT_EQ(log.count("TankAi on Tank"), log.errors()) << "every error names the tank";
    EXPECT_TRUE(upper->getTexture("_MainTex").empty());
    EXPECT_EQ(t.transform().position(), engine::Vec3{}) << "it stays on its only waypoint";
}

TEST_F(TankTest, FiringStopsWhenDestroyedAndTheTankGoesFiveSecondsLater) {
    testsupport::LevelScene level = buildLevel();
    engine::SceneObject& shell = prefab("Shell");
    engine::SceneObject& route = path({{0.f, 0.f, 0.f}, {0.f, 0.f, 100.f}});
    TankAi& t = tank(&route, [&](TankAi& t) {
        t.Bomb = &shell;
        t.FirePoint = &make("FirePoint", &t.object(), {0.f, 2.f, 0.f});
        t.MuzzleFlash = &make("Flash", &t.object());
        t.MuzzleFlash->setActive(false);
    });
    frames(1);
    // The delay differs from tank to tank, so the test reads it and measures against it. It has to
    // be a whole number of seconds from 4 to 7.
    const float delay = field<float>(t, "shotdelay");
    EXPECT_GE(delay, 4.f);
    EXPECT_LE(delay, 7.f);
    EXPECT_EQ(delay, std::floor(delay));

    // The two waits put the checks on either side of the first shot, which falls one delay after
    // the tank comes alive.
    seconds(delay - 0.05f);
    EXPECT_EQ(count("Shell"), 0);
    seconds(0.1f);
    EXPECT_EQ(count("Shell"), 1);
    EXPECT_TRUE(t.MuzzleFlash->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(t.MuzzleFlash->activeSelf()) << "the flash shows for about 0.11 s";
    // With a delay of 4 the clock now stands near 8.25 s: past the second shot at 8 s and well
    // before the third at 12 s.
    seconds(delay);
    EXPECT_EQ(count("Shell"), 2) << "then every shotdelay seconds";

    engine::Ref<engine::SceneObject> wreck = t.object();
    t.Destroyed();
    EXPECT_EQ(level.game->jetShot, 1);
    seconds(4.9f);
    EXPECT_TRUE(wreck) << "the wreck lives 5 s";
    seconds(0.2f);
    EXPECT_FALSE(wreck);
    // About 15 s have passed since the destruction by the end of this wait, more than two of the
    // longest delays, so a timer still running would have fired.
    seconds(10.f);
    EXPECT_EQ(count("Shell"), 2) << "no shell after the destruction";
}

TEST_F(TankTest, AShellThatHitsTheGroundDamagesTheHealthBarOnce) {
    testsupport::LevelScene level = buildLevel();
    // The box is 1 high and centred at -0.5, so its top lies at y = 0. A shell of radius 0.2
    // touches it with its centre near 0.2, the height expected of the explosion.
    make("Ground", nullptr, {0.f, -0.5f, 0.f}).addComponent<engine::BoxCollider>().size = {40.f, 1.f, 40.f};
    engine::SceneObject& blast = prefab("Blast");
    engine::SceneObject& s = make("Shell", nullptr, {0.f, 3.f, 0.f});
    s.setActive(false);
    s.addComponent<engine::SphereCollider>().radius = 0.2f;
    s.addComponent<engine::Rigidbody>();
    game::TankBomb& bomb = s.addComponent<game::TankBomb>();
    bomb.explosion = &blast;
    s.setActive(true);
    engine::Ref<engine::SceneObject> shell = s;
    seconds(2.f);
    EXPECT_FALSE(shell) << "the shell is gone after its hit";
    // Full health is 200 and one hit takes 1.5. A shell counted twice would leave 197.
    EXPECT_FLOAT_EQ(level.health->value(), 198.5f);
    EXPECT_EQ(count("Blast"), 1);
    // The explosion is the newest root object of the scene, so it is looked up at the end of the
    // list.
    engine::SceneObject* effect = engine.activeScene().roots().back();
    EXPECT_NEAR(effect->transform().position().y, 0.2f, 0.1f) << "the explosion is left where it hit";
}

}  // namespace
