/*
 * Moves bodies in and out of a LadderVolume's trigger and checks what the volume tells the climber
 * on the player. Physics pairs the colliders during engine frames, and the volume then calls
 * setOnLadder on entry and exit and setLadderPose while the player stays inside. The Climber
 * double counts those calls, so the tests can tell a single notice from a repeated one. Leaving is
 * tested by moving away and by switching off or removing either side. A last test loads the
 * volume's fields from scene text.
 */
#include "engine/kit/ladder_volume.h"

#include <functional>

#include "engine/kit/ladder_climber.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/content_library.h"
#include "tests/engine/kit/kit_test_support.h"

namespace {

using namespace engine;
using kittest::near;

/// Stands in for the game's player controller: writes down what the ladder tells it.
struct Climber : Behaviour, LadderClimber {
    bool onLadder = false;
    int entered = 0, left = 0, poses = 0;
    Vec3 position{}, forward{}, climbDirection{};

    // The two counts differ on purpose: entered rises only on a change from outside to inside,
    // while left rises on every false. A repeated exit notice therefore fails a test that expects
    // 1.
    void setOnLadder(bool inside) override {
        if (inside && !onLadder) ++entered;
        if (!inside) ++left;
        onLadder = inside;
    }
    // Only the last pose is kept, together with the number of calls, so tests compare counts to
    // see whether poses are still arriving.
    void setLadderPose(Vec3 p, Vec3 f, Vec3 c) override {
        ++poses;
        position = p;
        forward = f;
        climbDirection = c;
    }
};

class LadderVolumeTest : public kittest::KitTest {
protected:
    // The physics types come on top of those the base fixture has already registered, because
    // scene text can name BoxCollider too.
    LadderVolumeTest() { registerPhysicsTypes(engine.registry()); }

    /// A 1 × 4 × 1 trigger volume facing +x at AT, its foot at AT's height.
    LadderVolume& ladder(const std::string& name, Vec3 at) {
        auto& o = make(name);
        // The box is centred on its object, so lifting it by 2, half its height of 4, puts the
        // foot at the given height.
        o.transform().setPosition(at + Vec3{0.f, 2.f, 0.f});
        // A quarter turn about y swings the object's forward from +z to +x.
        o.transform().setRotation(Quat::euler(0.f, 90.f, 0.f));
        auto& trigger = o.addComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {1.f, 4.f, 1.f};
        return o.addComponent<LadderVolume>();
    }
    /// A kinematic body tagged TAG, moved by its transform, far from everything.
    SceneObject& body(const std::string& name, const std::string& tag = "Player") {
        auto& o = make(name);
        o.setTag(tag);
        // Bodies start 50 units away on z, so a test decides when one enters by moving it.
        o.transform().setPosition({0.f, 1.f, -50.f});
        o.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        o.addComponent<Rigidbody>().isKinematic = true;
        return o;
    }

    PhysicsWorld physics{engine};
};

TEST_F(LadderVolumeTest, APlayerInsideGetsThePoseEveryFrameAndIsToldOnceWhenItLeaves) {
    struct Case {
        const char* name;
        bool pointSet;  // at (x + 0.3, 3, 0.4); unset, the pull point is the ladder's axis at the player's height
        Vec3 forward, climbDirection;
        Vec3 wantForward, wantClimb;
    };
    // The first row leaves forward at zero, and the ladder's own facing, +x, is expected instead.
    // In the second row the set vectors arrive as given: (0, 1, 0.25) is not scaled to length 1.
    const Case cases[] = {
        {"defaults", false, {}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {"fields set", true, {0, 0, -1}, {0, 1, 0.25f}, {0, 0, -1}, {0, 1, 0.25f}},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier ladders and players stay in the scene, so each case is built 20 units further
        // along x.
        x += 20.f;
        LadderVolume& volume = ladder(std::string("Ladder ") + c.name, {x, 0.f, 0.f});
        volume.forward = c.forward;
        volume.climbDirection = c.climbDirection;
        if (c.pointSet) {
            auto& point = make("Point", &volume.object());
            // The point is a child of a raised and turned ladder, but this sets its world
            // position, so the expected pose can use the same numbers.
            point.transform().setPosition({x + 0.3f, 3.f, 0.4f});
            volume.ladderPoint = Ref<SceneObject>(point);
        }
        SceneObject& player = body(std::string("Player ") + c.name);
        auto& climber = player.addComponent<Climber>();
        engine.frame(0.02f);
        EXPECT_EQ(climber.poses, 0) << "outside, nothing is said";

        // The player stands slightly off the axis. Without a point the expected pose is (x, 1, 0):
        // the offsets of 0.2 and 0.1 are gone and only the height follows the player.
        player.transform().setPosition({x + 0.2f, 1.f, 0.1f});
        engine.frame(0.02f);
        EXPECT_TRUE(climber.onLadder);
        EXPECT_EQ(climber.entered, 1);
        EXPECT_TRUE(near(climber.position, c.pointSet ? Vec3{x + 0.3f, 3.f, 0.4f} : Vec3{x, 1.f, 0.f}));
        EXPECT_TRUE(near(climber.forward, c.wantForward));
        EXPECT_TRUE(near(climber.climbDirection, c.wantClimb));

        // Staying: the pose follows the climb, frame after frame.
        const int before = climber.poses;
        player.transform().setPosition({x + 0.2f, 2.5f, 0.1f});
        engine.runFrames(3, 0.02f);
        // At least one pose for each of the three frames; more are allowed.
        EXPECT_GE(climber.poses, before + 3);
        EXPECT_TRUE(near(climber.position, c.pointSet ? Vec3{x + 0.3f, 3.f, 0.4f} : Vec3{x, 2.5f, 0.f}));
        EXPECT_EQ(climber.left, 0);

        player.transform().setPosition({x, 1.f, -10.f});
        engine.runFrames(5, 0.02f);
        EXPECT_FALSE(climber.onLadder);
        EXPECT_EQ(climber.left, 1);
        // The volume must forget the player as well as notify it, or poses would keep coming in
        // the frames below.
        EXPECT_FALSE(volume.occupied());
        const int after = climber.poses;
        engine.runFrames(3, 0.02f);
        EXPECT_EQ(climber.poses, after) << "outside again, nothing more is said";
    }
    EXPECT_EQ(log.errors(), 0);
}

// Those pairs end without a trigger exit, so the volume must notice by itself.
TEST_F(LadderVolumeTest, ThePlayerOrTheVolumeGoingInactiveCountsAsLeaving) {
    struct Case {
        const char* name;
        // Each case ends the stay in its own way without moving the player.
        std::function<void(LadderVolume&, SceneObject& player)> leave;
        std::function<void(LadderVolume&, SceneObject& player)> undo;  // puts it back, the player still in place
    };
    // The last two rows have no undo. In the final one the volume is destroyed, so the loop must
    // not touch the volume reference after leave.
    const Case cases[] = {
        {"player deactivated", [](LadderVolume&, SceneObject& p) { p.setActive(false); },
         [](LadderVolume&, SceneObject& p) { p.setActive(true); }},
        {"player's collider disabled",
         [](LadderVolume&, SceneObject& p) { p.getComponent<BoxCollider>()->setEnabled(false); },
         [](LadderVolume&, SceneObject& p) { p.getComponent<BoxCollider>()->setEnabled(true); }},
        {"volume deactivated", [](LadderVolume& v, SceneObject&) { v.object().setActive(false); },
         [](LadderVolume& v, SceneObject&) { v.object().setActive(true); }},
        {"volume's trigger disabled",
         [](LadderVolume& v, SceneObject&) { v.getComponent<BoxCollider>()->setEnabled(false); },
         [](LadderVolume& v, SceneObject&) { v.getComponent<BoxCollider>()->setEnabled(true); }},
        {"volume behaviour disabled", [](LadderVolume& v, SceneObject&) { v.setEnabled(false); }, nullptr},
        {"volume removed", [](LadderVolume& v, SceneObject&) { v.engine().destroy(v.object()); }, nullptr},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 20.f;
        LadderVolume& volume = ladder(std::string("Ladder ") + c.name, {x, 0.f, 0.f});
        SceneObject& player = body(std::string("Player ") + c.name);
        auto& climber = player.addComponent<Climber>();
        player.transform().setPosition({x, 1.f, 0.f});
        engine.runFrames(2, 0.02f);
        // Asserted, because the checks on leaving mean nothing unless the player was inside first.
        ASSERT_TRUE(climber.onLadder);

        c.leave(volume, player);
        engine.runFrames(3, 0.02f);
        EXPECT_FALSE(climber.onLadder);
        // Exactly one notice is expected, even though three frames pass after the change.
        EXPECT_EQ(climber.left, 1);
        const int poses = climber.poses;
        engine.runFrames(2, 0.02f);
        EXPECT_EQ(climber.poses, poses);

        if (c.undo) {
            c.undo(volume, player);
            engine.runFrames(2, 0.02f);
            EXPECT_TRUE(climber.onLadder) << "still standing in it: it enters again";
            EXPECT_EQ(climber.entered, 2);
        }
        player.setActive(false);  // out of the way of the next case
        // The deactivation gets a frame to take effect before the next case is built.
        engine.frame(0.02f);
    }
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(LadderVolumeTest, OnlyThePlayerCountsAndAPlayerWithoutAClimberIsReportedOnce) {
    LadderVolume& volume = ladder("Ladder", {});
    SceneObject& crate = body("Crate", "Untagged");
    // The crate could climb but lacks the Player tag, so this shows that the tag decides and not
    // the presence of a climber.
    auto& crateClimber = crate.addComponent<Climber>();
    crate.transform().setPosition({0.f, 1.f, 0.f});
    engine.runFrames(3, 0.02f);
    EXPECT_EQ(crateClimber.poses, 0);
    EXPECT_FALSE(volume.occupied());

    // The collider may sit below the tagged body: the body's object is the player.
    auto& player = make("Player");
    player.setTag("Player");
    player.transform().setPosition({0.f, 1.f, -50.f});
    player.addComponent<Rigidbody>().isKinematic = true;
    // Feet holds the only collider, while the tag, the rigidbody and the climber are on its
    // parent.
    auto& feet = make("Feet", &player);
    feet.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    auto& climber = player.addComponent<Climber>();
    player.transform().setPosition({0.f, 1.5f, 0.f});
    engine.runFrames(2, 0.02f);
    EXPECT_TRUE(climber.onLadder);
    // The height of 1.5 is the tagged object's own.
    EXPECT_TRUE(near(climber.position, {0.f, 1.5f, 0.f}));
    EXPECT_EQ(log.errors(), 0);

    SceneObject& stranger = body("Visitor");  // tagged Player, but nothing on it climbs
    stranger.transform().setPosition({0.f, 2.f, 0.f});
    // Ten frames inside must still produce a single message, so the complaint cannot be repeated
    // each frame.
    engine.runFrames(10, 0.02f);
    stranger.transform().setPosition({0.f, 2.f, -30.f});
    engine.runFrames(3, 0.02f);
    EXPECT_EQ(log.count("Ladder: LadderVolume: Visitor has no LadderClimber"), 1);
    EXPECT_EQ(log.errors(), 1);
    // Two bodies were inside together, and the visitor's exit must not end the other's stay.
    EXPECT_TRUE(climber.onLadder) << "the real player is still inside";
}

TEST_F(LadderVolumeTest, SceneFilesSetTheLadderFields) {
    ContentLibrary lib(engine, "/nonexistent");
    Scene scene(engine, "S", -1);
    ASSERT_TRUE(lib.buildFromText(R"({"name": "S", "objects": [
        {"name": "Top"},
        {"name": "Ladder", "components": [{"type": "BoxCollider", "isTrigger": true},
            {"type": "LadderVolume", "ladderPoint": "@Top", "forward": [0, 0, -1], "climbDirection": [0, 1, 0.5]}]}
    ]})",
                                  "ladder.json", scene))
        << lib.errors()[0].text();
    // "@Top" has no component part, so ladderPoint holds the object itself.
    auto* volume = scene.find("Ladder")->getComponent<LadderVolume>();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->ladderPoint.get(), scene.find("Top"));
    EXPECT_EQ(volume->forward, (Vec3{0, 0, -1}));
    EXPECT_EQ(volume->climbDirection, (Vec3{0, 1, 0.5f}));
}

}  // namespace
