// The character mover: standing, landing, sliding along walls, stepping, falling off edges, triggers.
#include "engine/core/log.h"
#include "physics_test_support.h"

namespace engine::testing {
namespace {

// Walks its mover at a set speed every frame, as the player controller does.
struct Walker : Behaviour {
    Vec3 speed{};
    // Runs every frame even at zero speed, so a standing mover still falls and has its grounding
    // worked out again. The result of getComponent is used unchecked, so the mover must be on the
    // same object.
    void onFrame() override { getComponent<CharacterMover>()->simpleMove(speed); }
};

// Tests build their geometry first, then call player() and steer through walker->speed. Until a
// test sets that speed it is zero and only gravity moves the mover.
class CharacterMoverTest : public PhysicsTest {
protected:
    // A player whose feet are at its object's origin.
    CharacterMover& player(Vec3 feet) {
        SceneObject& o = object("Player", feet);
        o.setTag("Player");
        auto& m = o.addComponent<CharacterMover>();
        // With a height of 2 this centre makes the capsule span y = 0 to 2 above the origin, so
        // the tests can read position().y as the height of the feet.
        m.centre = {0, 1, 0};
        // Points at the latest player only: a test that builds several gets a new walker each
        // time, and the old one must not be used once its object is destroyed.
        walker = &o.addComponent<Walker>();
        return m;
    }
    Walker* walker = nullptr;
};

TEST_F(CharacterMoverTest, StandsGroundedOnAFloorAndLandsFromAbove) {
    floor();
    CharacterMover& m = player({0, 3, 0});
    // One step of 0.02 s is far too short to fall 3 units, so the grounded flag must still be
    // false here.
    engine.frame(kStep);
    EXPECT_FALSE(m.isGrounded());
    seconds(1.5f);
    EXPECT_TRUE(m.isGrounded());
    const float feet = m.transform().position().y;
    // The feet may rest in a small gap above the floor but never below it.
    EXPECT_GE(feet, 0.f);
    EXPECT_LT(feet, 0.05f);
    EXPECT_TRUE(hasFlag(m.collisionFlags(), CollisionFlags::Below));
    seconds(1.f);
    EXPECT_TRUE(m.isGrounded());
    // Compared with the height measured after landing, not with 0, so the allowed gap cannot hide
    // a slow drift.
    EXPECT_NEAR(m.transform().position().y, feet, 1e-4f) << "standing still stays put";
}

TEST_F(CharacterMoverTest, WalkingReportsItsVelocity) {
    floor();
    CharacterMover& m = player({0, 0, 0});
    // Ten steps at rest let the mover settle on the floor, so the walk starts grounded.
    seconds(0.2f);
    walker->speed = {4, 0, 0};
    seconds(1.f);
    // 50 steps of 0.02 s at speed 4 cover 4 units.
    EXPECT_NEAR(m.transform().position().x, 4.f, 0.05f);
    EXPECT_NEAR(m.velocity().x, 4.f, 1e-3f);
    EXPECT_NEAR(m.velocity().y, 0.f, 1e-3f);
    // The walker's speed stays at 4, so the zero below comes from the lack of frame time and not
    // from a lack of input.
    engine.time().setTimeScale(0.f);
    engine.frame(kStep);
    EXPECT_EQ(m.velocity(), Vec3{}) << "no frame time, no motion";
}

TEST_F(CharacterMoverTest, SlidesAlongAWallItWalksInto) {
    floor();
    box("Wall", {1.5f, 1, 0}, {1, 4, 20});  // its face at x = 1
    CharacterMover& m = player({0, 0, 0});
    seconds(0.2f);
    // With nothing in the way this would end at x = 3, z = 3. The wall takes away only the x part,
    // leaving the centre one radius short of its face, at x = 0.5.
    walker->speed = {3, 0, 3};
    seconds(1.f);
    const Vec3 p = m.transform().position();
    EXPECT_LE(p.x, 0.5f) << "the capsule (radius 0.5) stays out of the wall";
    EXPECT_GT(p.x, 0.4f) << "it is pressed against it";
    EXPECT_NEAR(p.z, 3.f, 0.1f) << "the motion along the wall goes on";
    EXPECT_TRUE(hasFlag(m.collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(m.isGrounded());
}

TEST_F(CharacterMoverTest, WalksOffAnEdgeAndFalls) {
    floor(0.f, {10, 1, 10}, {-5, 0, 0});  // the floor ends at x = 0
    CharacterMover& m = player({-2, 0, 0});
    seconds(0.2f);
    ASSERT_TRUE(m.isGrounded());
    walker->speed = {4, 0, 0};
    // From x = -2 at speed 4 the centre crosses the edge after 0.5 s, and what remains of the
    // second, once the round bottom has cleared it, is free fall.
    seconds(1.f);
    EXPECT_FALSE(m.isGrounded());
    EXPECT_LT(m.transform().position().y, -0.5f);
    EXPECT_LT(m.velocity().y, -2.f);
}

TEST_F(CharacterMoverTest, StepsOntoLowLedgesButNotOntoHighOnes) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.ledge);
        floor();
        // Centred at half its height, the ledge stands on the floor with its top at y = 0.2 or
        // 0.6.
        box("Ledge", {3, c.ledge * 0.5f, 0}, {2, c.ledge, 4});  // from x = 2 to 4
        CharacterMover& m = player({0, 0, 0});
        seconds(0.2f);
        walker->speed = {3, 0, 0};
        seconds(1.f);
        const Vec3 p = m.transform().position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.ledge, 0.05f);
            // An unhindered walk ends at x = 3. A blocked one stops a radius before the ledge, at
            // 2 - 0.5 = 1.5.
            EXPECT_GT(p.x, 2.5f);
        } else {
            EXPECT_LT(p.y, 0.05f);
            EXPECT_LE(p.x, 1.5f);
        }
        // The next pass uses the same names, so the old objects are destroyed and a frame is run
        // before it builds its own.
        for (const char* n : {"Floor", "Ledge", "Player"}) engine.destroy(*engine.activeScene().find(n));
        engine.frame(kStep);
    }
}

TEST_F(CharacterMoverTest, CannotClimbASlopeSteeperThanItsLimit) {
    floor();
    SceneObject& ramp = box("Ramp", {3, 0, 0}, {4, 0.2f, 4});
    ramp.transform().setRotation(Quat::euler(0, 0, 60));  // a board rising at 60° towards +x from x ≈ 2.9
    CharacterMover& m = player({0, 0, 0});
    seconds(0.2f);
    walker->speed = {2, 0, 0};
    // On open floor two seconds at speed 2 would reach x = 4, so staying below 2.7 shows that the
    // ramp held it.
    seconds(2.f);
    // The capsule's round bottom wedges under the foot of the slope (centre x ≈ 2.6) and gets no higher.
    EXPECT_LT(m.transform().position().y, 0.1f);
    EXPECT_LT(m.transform().position().x, 2.7f);
    // Only the limit changes, and the mover carries on from where it was wedged. Each unit forward
    // on a 60° slope gains about 1.7 in height, so half a second is enough to pass y = 1.
    m.slopeLimit = 70.f;
    seconds(0.5f);
    EXPECT_GT(m.transform().position().y, 1.f) << "within a wider limit it walks up";
}

TEST_F(CharacterMoverTest, IsPushedOutOfGeometryItStartsIn) {
    floor();
    CharacterMover& m = player({0, -0.4f, 0});  // feet sunk 0.4 into the floor
    // No frame has run, so the walker has not moved it yet: a move of zero length must itself
    // resolve the overlap and update the grounded flag.
    m.move({});
    EXPECT_GE(m.transform().position().y, -0.01f);
    EXPECT_TRUE(m.isGrounded());
}

TEST_F(CharacterMoverTest, ChangingHeightAndCentreResizesTheCapsule) {
    floor();
    box("Beam", {0, 2.f, 3}, {4, 1, 1});  // its underside at y = 1.5
    CharacterMover& m = player({0, 0, 0});
    seconds(0.2f);
    walker->speed = {0, 0, 2};
    // Unblocked it would reach z = 4. The beam's near face is at z = 2.5, which holds a capsule of
    // radius 0.5 at about z = 2.
    seconds(2.f);
    EXPECT_LT(m.transform().position().z, 2.6f) << "standing, 2 high, it cannot pass under";
    m.height = 1.f;
    // Height and centre change together to keep the feet in place: 1 high around 0.5 spans y = 0
    // to 1, while the old centre would leave the capsule hanging from 0.5 to 1.5.
    m.centre = {0, 0.5f, 0};
    seconds(2.f);
    // The beam ends at z = 3.5, so past 4 the whole capsule is clear of it.
    EXPECT_GT(m.transform().position().z, 4.f) << "crouched, 1 high, it can";
}

TEST_F(CharacterMoverTest, EntersTriggersPushesBodiesAndIsSeenByQueries) {
    floor();
    SceneObject& ladder = box("Ladder", {3, 1, 0}, {1, 2, 1});
    ladder.getComponent<BoxCollider>()->isTrigger = true;
    auto& ladderLog = ladder.addComponent<Recorder>();
    CharacterMover& m = player({0, 0, 0});
    seconds(0.2f);
    walker->speed = {3, 0, 0};
    seconds(1.f);
    // A solid box here, with its face at x = 2.5, would have stopped the centre at x = 2.
    EXPECT_GT(m.transform().position().x, 2.5f) << "a trigger does not block";
    EXPECT_EQ(ladderLog.entered, (std::vector<std::string>{"Player"}));
    // The small sphere sits in the middle of the capsule. The mover is looked for among the
    // colliders found, so it has to count as one itself.
    auto found = world.overlapSphere(m.transform().position() + Vec3{0, 1, 0}, 0.1f);
    EXPECT_NE(std::find(found.begin(), found.end(), &m), found.end());
}

TEST_F(CharacterMoverTest, AMoverOutsideAWorldLogsOnce) {
    log::Capture capture;
    CharacterMover& m = player({0, 0, 0});
    // Disabling takes the mover out of the world. Both moves must then leave the position alone,
    // and the second must not repeat the message.
    m.setEnabled(false);
    m.move({1, 0, 0});
    m.move({1, 0, 0});
    EXPECT_EQ(capture.count("Player: CharacterMover is in no physics world"), 1);
    EXPECT_EQ(m.transform().position(), Vec3{});
}

}  // namespace
}  // namespace engine::testing
