// The rocket and its chase camera: plain and cinematic shots, the slow motion, contacts and the clean-up, the
// small rockets, the lifetime of a rocket that meets nothing; and the follower that trails a rocket.
#include "game/player/rocket.h"

#include "engine/kit/mesh_shatter.h"
#include "engine/kit/spline_path.h"
#include "game/player/AnimationEvent.h"
#include "game/player/FollowRocket.h"
#include "game/player/TransformForward.h"
#include "game/targets/JetHit.h"
#include "player_test_support.h"

namespace playertest {
namespace {

constexpr float kSlowDistance = 6.f;
constexpr float kSlowScale = 0.25f;

class RocketTest : public PlayerTest {
protected:
    /// The player with its launcher firing copies of a rocket template that carries SMALLROCKETS small rockets, a
    /// level whose one target drives along a road, and the launcher taken out.
    void build(int smallRockets = 0) {
        engine::SceneObject& templ = rocketTemplate(smallRockets);
        rig = buildRig(true, [&](Rig& r) { r.launcher->projectile = &templ; });
        level = buildLevel(rig.player, rig.launcher, 0);

        engine::SceneObject& road = make("Road");
        auto& path = road.addComponent<engine::SplinePath>();
        path.points = {{-50.f, 0.f, 80.f}, {50.f, 0.f, 80.f}};
        engine::SceneObject& car = make("Car");
        follower = &car.addComponent<engine::SplineFollower>();
        follower->path = &path;
        level.spawner->Targets.push_back(&car);
        seconds(1.f);  // the selector takes the launcher out
    }

    engine::SceneObject& rocketTemplate(int smallRockets) {
        engine::Scene& t = engine.templateScene();
        blastTemplate = &t.createObject("Blast");
        engine::SceneObject& r = t.createObject("Rocket");
        engine::SceneObject& cam = t.createObject("ChaseCam", &r);  // the first child
        cam.transform().setLocalPosition({0.f, 0.5f, -2.f});
        cam.addComponent<engine::Animator>();
        cam.addComponent<game::AnimationEvent>();
        engine::SceneObject& goal = t.createObject("CamGoal", &r);
        goal.transform().setLocalPosition({3.f, 1.f, 20.f});
        engine::SceneObject& second = t.createObject("Came2", &r);

        templateBody = &r.addComponent<engine::Rigidbody>();
        templateBody->useGravity = false;
        templateBody->mass = 10.f;
        r.addComponent<engine::SphereCollider>().radius = 0.2f;
        r.addComponent<engine::MeshRenderer>();
        t.createObject("Nose", &r).addComponent<engine::MeshRenderer>();  // a part that flies with it
        templateRocket = &r.addComponent<game::rocket>();
        game::rocket& shot = *templateRocket;
        shot.explosion = blastTemplate;
        shot.slowdistance = kSlowDistance;
        shot.timeToStop = 0.3f;
        shot.distance = 200.f;
        shot.timescale = kSlowScale;
        shot.moveTowards = &goal;
        shot.came2 = &second;
        shot.multiple = smallRockets > 0;
        for (int i = 0; i < smallRockets; ++i) {
            engine::SceneObject& small = t.createObject("Small" + std::to_string(i), &r);
            small.transform().setLocalPosition({0.3f * static_cast<float>(i), 0.f, 0.f});
            small.addComponent<game::TransformForward>();
            shot.rocket1.emplace_back(&small);
        }
        return r;
    }

    /// A drawn box across the flight line, its middle at depth Z.
    engine::SceneObject& wall(const std::string& name, const std::string& tag, float z, int32_t layer = 0) {
        engine::SceneObject& o = box(name, {0.f, 1.5f, z}, {8.f, 8.f, 2.f}, layer);
        if (!tag.empty()) o.setTag(tag);
        o.addComponent<engine::MeshRenderer>();
        return o;
    }
    bool shown(const engine::SceneObject& o) { return o.getComponent<engine::MeshRenderer>()->enabled(); }
    /// The scene's mesh shatterer, throwing no debris (the pieces would touch the rocket too).
    void shatterer() { make("Shatterer").addComponent<engine::MeshShatter>().debrisCount = 0; }

    /// Fires one rocket, aimed or not, and runs the frame in which it starts; null when none was made.
    game::rocket* fire(bool aim) {
        input().setButton("Aim", aim);
        seconds(0.5f);
        input().setButton("Fire1", true);
        frames(1);
        input().setButton("Fire1", false);
        shotObject = {};
        for (auto* o : engine.activeScene().roots())
            if (o->name() == "Rocket" && !o->removing()) shotObject = o;
        frames(1);
        launched = now();
        return shotObject ? shotObject->getComponent<game::rocket>() : nullptr;
    }
    engine::SceneObject* chaseCam(game::rocket& shot) {
        return field<engine::Ref<engine::SceneObject>>(shot, "cam").get();
    }
    bool gothit(game::rocket& shot) { return field<bool>(shot, "gothit"); }
    float timeScale() const { return engine.time().timeScale(); }

    /// Runs frames until the rocket has touched something; the time of that frame, or −1.
    double untilContact(game::rocket& shot, int maxFrames = 1000) {
        for (int i = 0; i < maxFrames; ++i) {
            frames(1);
            if (gothit(shot)) return now();
        }
        return -1.0;
    }
    /// Runs frames until the rocket is gone; the time of that frame, or −1.
    double untilGone(int maxFrames = 1000) {
        for (int i = 0; i < maxFrames && shotObject; ++i) frames(1);
        return shotObject ? -1.0 : now();
    }
    /// A clean-up routine of W scaled seconds that began at FROM ran in the first frame it could (timers run after
    /// the frame step, and a wait may need one more frame to round up).
    void expectCleanUpAfter(double gone, double from, double w) {
        ASSERT_GT(gone, 0.0) << "the rocket was never cleaned up";
        EXPECT_GE(gone - from, w - 1e-4);
        EXPECT_LT(gone - from, w + 2 * kDt);
    }
    /// After any clean-up: the chase camera is off, the look pad back and the level's targets move again.
    void expectCleanedUp() {
        EXPECT_FALSE(rig.controller->actionCamera);
        EXPECT_TRUE(rig.lookTrackPad->activeSelf());
        EXPECT_FALSE(follower->paused());
    }

    Rig rig;
    Level level;
    engine::SplineFollower* follower = nullptr;
    engine::SceneObject* blastTemplate = nullptr;
    engine::Rigidbody* templateBody = nullptr;
    game::rocket* templateRocket = nullptr;
    engine::Ref<engine::SceneObject> shotObject;
    double launched = 0.0;
};

// ---- Plain shots ----

struct PlainCase {
    const char* name;
    bool aim;
    const char* tag;
    float wallZ;  // beyond the look-ahead ray's 200 units: the ray misses
    bool reloadingBar;
};

class PlainShotTest : public RocketTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(PlainShotTest, FliesFastWithoutTheChaseCameraAndCleansUp09sAfterTheContact) {
    const PlainCase& c = GetParam();
    build();
    rig.launcher->reloadingBar = c.reloadingBar;
    engine::SceneObject& target = wall("Target", c.tag, c.wallZ);
    game::rocket* shot = fire(c.aim);
    ASSERT_TRUE(shot);

    EXPECT_TRUE(field<bool>(*shot, "noslowmo"));
    EXPECT_EQ(shot->speed, 700.f);
    EXPECT_FALSE(rig.controller->actionCamera);
    EXPECT_TRUE(rig.lookTrackPad->activeSelf());
    EXPECT_FALSE(follower->paused());
    ASSERT_TRUE(chaseCam(*shot));
    EXPECT_FALSE(chaseCam(*shot)->activeSelf());
    // The launcher's reload bar owns the reloading flag; without it the rocket gives the controls back at once.
    EXPECT_EQ(rig.reloadBar->activeSelf(), c.reloadingBar);
    EXPECT_EQ(rig.controller->reloading, c.reloadingBar);

    const double contact = untilContact(*shot);
    ASSERT_GT(contact, 0.0);
    EXPECT_EQ(count("Blast"), 1);
    frames(1);
    EXPECT_TRUE(shown(*shotObject)) << "a plain rocket stays a visible body until its clean-up";
    EXPECT_FALSE(shotObject->getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(shown(target));
    EXPECT_EQ(timeScale(), 1.f);

    expectCleanUpAfter(untilGone(), contact, 0.9);
    expectCleanedUp();
    EXPECT_EQ(rig.reloadBar->activeSelf(), c.reloadingBar) << "the clean-up of a plain shot leaves the bar alone";
}

INSTANTIATE_TEST_SUITE_P(, PlainShotTest,
                         ::testing::Values(PlainCase{"NotAimingAtATarget", false, "Shatterable", 30.f, false},
                                           PlainCase{"NotAimingAtAnAircraft", false, "plane", 30.f, false},
                                           PlainCase{"AimingAtAnUntaggedWall", true, "", 30.f, false},
                                           PlainCase{"AimingAtAnAircraftOutOfReach", true, "plane", 230.f, false},
                                           PlainCase{"WithTheReloadBar", false, "", 30.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Cinematic shots ----

TEST_F(RocketTest, AnAimedShotAtATargetRunsTheChaseCameraAndSlowMotionUntilItsCleanUp) {
    build();
    wall("Target", "Shatterable", 30.f);
    // Debris the look-ahead ray looks past (and the rocket flies through).
    physics.setLayerCollision(16, 0, false);
    box("Debris", {0.f, 1.5f, 12.f}, {8.f, 8.f, 1.f}, 16);
    game::rocket* shot = fire(true);
    ASSERT_TRUE(shot);
    engine::SceneObject* cam = chaseCam(*shot);
    ASSERT_TRUE(cam);
    const engine::Ref<engine::SceneObject> camera(cam);

    EXPECT_FALSE(field<bool>(*shot, "noslowmo"));
    EXPECT_TRUE(rig.controller->actionCamera);
    EXPECT_FALSE(rig.lookTrackPad->activeSelf());
    EXPECT_TRUE(cam->activeSelf());
    EXPECT_TRUE(follower->paused()) << "the level's targets freeze";
    EXPECT_TRUE(rig.controller->reloading) << "given back only at the clean-up";

    // The forward force is cut after timeToStop; the camera's animation event gives it back.
    seconds(0.4f);
    EXPECT_EQ(shot->speed, 0.f);
    EXPECT_EQ(timeScale(), 1.f);
    cam->getComponent<game::AnimationEvent>()->Animation_Event();
    EXPECT_FALSE(cam->getComponent<engine::Animator>()->enabled());
    EXPECT_EQ(shot->speed, 700.f);

    std::vector<float> scales{timeScale()};
    double contact = -1.0;
    for (int i = 0; i < 1000 && contact < 0.0; ++i) {
        frames(1);
        if (timeScale() != scales.back()) scales.push_back(timeScale());
        if (gothit(*shot)) contact = now();
    }
    ASSERT_GT(contact, 0.0);
    EXPECT_EQ(scales, (std::vector<float>{0.7f, kSlowScale, 1.f}));
    EXPECT_EQ(cam->parent(), nullptr) << "the camera left the rocket to watch the impact";
    EXPECT_EQ(shot->came2->parent(), nullptr);
    // 22.2 units apart while the camera rode along; it closes 6 % of the gap per 0.02 s of real time.
    EXPECT_LT(engine::distance(cam->transform().position(), shot->moveTowards->transform().position()), 21.f);
    EXPECT_EQ(count("Blast"), 1);
    EXPECT_TRUE(shotObject->getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(shown(*shotObject));
    ASSERT_TRUE(shotObject->find("Nose"));
    EXPECT_FALSE(shown(*shotObject->find("Nose"))) << "its parts go with it";

    frames(10);
    EXPECT_TRUE(rig.controller->actionCamera) << "the camera stays on the impact for a while";
    expectCleanUpAfter(untilGone(), contact, 1.9);
    expectCleanedUp();
    EXPECT_FALSE(rig.controller->reloading);
    EXPECT_FALSE(camera) << "the chase camera went with the rocket";
    EXPECT_EQ(timeScale(), 1.f);
}

TEST_F(RocketTest, TheSmallRocketsGoOneAfterAnotherButTheFirstNeverDoes) {
    build(3);
    wall("Target", "plane", 30.f);
    auto smallSpeeds = [](game::rocket& shot) {
        std::vector<float> speeds;
        for (const auto& s : shot.rocket1) speeds.push_back(s->getComponent<game::TransformForward>()->speed);
        return speeds;
    };

    game::rocket* plain = fire(false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(smallSpeeds(*plain), (std::vector<float>{0.2f, 0.2f, 0.2f}));
    for (const auto& small : plain->rocket1)
        EXPECT_EQ(small->parent(), nullptr) << "a small rocket leaves its parent when it is made";
    ASSERT_GT(untilGone(), 0.0);

    game::rocket* shot = fire(true);
    ASSERT_TRUE(shot);
    EXPECT_EQ(smallSpeeds(*shot), (std::vector<float>{0.f, 0.f, 0.f}));
    seconds(0.4f);
    chaseCam(*shot)->getComponent<game::AnimationEvent>()->Animation_Event();
    EXPECT_EQ(timeScale(), 1.f) << "the rocket waits for its small rockets";
    EXPECT_EQ(shot->speed, 0.f);

    const double event = now();
    double second = -1.0, third = -1.0, released = -1.0;
    for (int i = 0; i < 100 && released < 0.0; ++i) {
        frames(1);
        const std::vector<float> speeds = smallSpeeds(*shot);
        if (second < 0.0 && speeds[1] == 0.14f) second = now();
        if (third < 0.0 && speeds[2] == 0.14f) third = now();
        if (shot->speed == 700.f) released = now();
        if (released < 0.0) {
            EXPECT_EQ(timeScale(), 1.f);
        }
    }
    ASSERT_GT(second, 0.0);
    ASSERT_GT(third, 0.0);
    ASSERT_GT(released, 0.0);
    for (const double gap : {second - event, third - second, released - third}) {
        EXPECT_GE(gap, 0.14 - 1e-4);
        EXPECT_LT(gap, 0.14 + kDt + 1e-4);
    }
    EXPECT_EQ(timeScale(), 0.7f);
    EXPECT_EQ(smallSpeeds(*shot)[0], 0.f) << "small rocket 0 keeps its launch speed";
}

// ---- Contacts ----

TEST_F(RocketTest, ContactsWithLayer19ChangeNothing) {
    build();
    shatterer();
    engine::SceneObject& glass = wall("Glass", "Shatterable", 10.f, 19);
    game::rocket* shot = fire(false);
    ASSERT_TRUE(shot);
    seconds(1.5f);
    ASSERT_TRUE(shotObject);
    EXPECT_LT(shotObject->transform().position().z, 10.f) << "the rocket did touch the glass";
    EXPECT_FALSE(gothit(*shot));
    EXPECT_EQ(count("Blast"), 0);
    EXPECT_TRUE(shown(glass)) << "not shattered";
}

TEST_F(RocketTest, ASecondContactShattersAgainButMakesNoSecondExplosion) {
    build();
    shatterer();
    // The first wall shatters and lets the rocket through to the second.
    engine::SceneObject& first = wall("First", "Shatterable", 20.f);
    engine::SceneObject& second = wall("Second", "Shatterable", 24.f);
    game::rocket* shot = fire(false);
    ASSERT_TRUE(shot);
    const double contact = untilContact(*shot);
    ASSERT_GT(contact, 0.0);
    EXPECT_FALSE(shown(first));
    EXPECT_TRUE(shown(second));
    for (int i = 0; i < 40 && shown(second); ++i) frames(1);
    EXPECT_FALSE(shown(second)) << "the second contact shatters too";
    EXPECT_EQ(count("Blast"), 1);
    expectCleanUpAfter(untilGone(), contact, 0.9);
}

TEST_F(RocketTest, AnAircraftWithTwoCollidersIsReportedToTheLevelOnce) {
    build();
    shatterer();
    engine::SceneObject& jet = wall("Jet", "Shatterable", 20.f);
    jet.addComponent<engine::BoxCollider>().size = {6.f, 6.f, 2.f};  // a second collider where the rocket strikes
    jet.addComponent<game::JetHit>();
    game::rocket* shot = fire(false);
    ASSERT_TRUE(shot);
    ASSERT_GT(untilContact(*shot), 0.0);
    seconds(0.5f);
    EXPECT_EQ(level.game->jetShot, 1) << "one aircraft, one kill";
    EXPECT_FALSE(shown(jet)) << "shattered";
}

// ---- A rocket that meets nothing ----

TEST_F(RocketTest, APlainRocketThatMeetsNothingIsCleanedUpAfterItsLifetimeAndLeavesTheTimeScale) {
    build();
    field<float>(*templateRocket, "lifetime") = 3.f;  // scene data
    game::rocket* shot = fire(false);
    ASSERT_TRUE(shot);
    engine.time().setTimeScale(0.5f);  // whatever else runs the game's clock
    expectCleanUpAfter(untilGone(), launched, 3.0);
    expectCleanedUp();
    EXPECT_EQ(timeScale(), 0.5f);
    EXPECT_EQ(count("Blast"), 0);
}

TEST_F(RocketTest, ACinematicRocketThatNeverCatchesItsTargetEndsTheSlowMotionAfterItsLifetime) {
    build();
    field<float>(*templateRocket, "lifetime") = 3.f;
    templateBody->drag = 5.f;
    // An aircraft that keeps flying ahead of the rocket: the look-ahead ray meets it, the rocket never does.
    constexpr int32_t kAircraftLayer = 9;
    physics.setLayerCollision(kAircraftLayer, 0, false);
    engine::SceneObject& jet = wall("Jet", "plane", 30.f, kAircraftLayer);
    game::rocket* shot = fire(true);
    ASSERT_TRUE(shot);
    ASSERT_TRUE(rig.controller->actionCamera);
    seconds(0.4f);
    chaseCam(*shot)->getComponent<game::AnimationEvent>()->Animation_Event();

    bool slowed = false;
    for (int i = 0; i < 2000 && shotObject; ++i) {
        jet.transform().setPosition(shotObject->transform().position() + engine::Vec3{0.f, 0.f, 4.f});
        physics.syncTransforms();
        frames(1);
        slowed = slowed || timeScale() == kSlowScale;
    }
    ASSERT_TRUE(slowed) << "the shot went into slow motion";
    expectCleanUpAfter(shotObject ? -1.0 : now(), launched, 3.0);
    frames(5);
    EXPECT_EQ(timeScale(), 1.f) << "and came out of it for good";
    expectCleanedUp();
    EXPECT_FALSE(rig.controller->reloading);
    EXPECT_EQ(count("Blast"), 0);
}

// ---- The follower ----

TEST_F(RocketTest, TheFollowerStartsOnTheRocketThenClosesOnItAndDriftsAsideEveryPhysicsStep) {
    engine::SceneObject& target = make("Target", nullptr, {0.f, 2.f, 10.f});
    engine::SceneObject& trail = make("Trail");
    trail.addComponent<game::FollowRocket>().Rocket = &target;
    const engine::Vec3 goal = target.transform().position();
    frames(1);  // its start comes after this frame's physics step
    EXPECT_NEAR(engine::distance(trail.transform().position(), goal), 0.f, 1e-5f);
    frames(1);  // one physics step at the fixed 0.02 s
    EXPECT_NEAR(trail.transform().position().x, 0.6f, 1e-4f);
    frames(1);
    EXPECT_NEAR(trail.transform().position().x, 0.6f * 0.98f + 0.6f, 1e-4f);
    EXPECT_NEAR(trail.transform().position().z, goal.z, 1e-4f);
    EXPECT_NEAR(trail.transform().forward().x, -1.f, 1e-4f) << "it looked at the rocket before it moved";
}

}  // namespace
}  // namespace playertest
