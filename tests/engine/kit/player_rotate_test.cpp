/*
 * Checks which way PlayerRotate turns a body: along the camera's yaw normally, along the ladder
 * while climbing. The fixture wires a CameraLook on a separate object to the player, and the tests
 * change inputs and then step a frame, since the heading is updated there. Faulty input must leave
 * the heading as it was and be logged once.
 */
#include "engine/kit/player_rotate.h"

#include "tests/engine/kit/kit_test_support.h"

namespace {

using namespace engine;
using kittest::near;

class PlayerRotateTest : public kittest::KitTest {
protected:
    PlayerRotateTest() {
        auto& cam = make("LookCamera");
        look = &cam.addComponent<CameraLook>();
        auto& player = make("Player");
        rotate = &player.addComponent<PlayerRotate>();
        rotate->cameraLook = Ref<CameraLook>(look);
        // Runs one frame with the wiring complete, so the tests start from a settled state.
        engine.frame(0.02f);
    }
    CameraLook* look = nullptr;
    PlayerRotate* rotate = nullptr;
};

TEST_F(PlayerRotateTest, TheBodyFollowsTheCameraYawAndFacesTheLadderWhileClimbing) {
    look->setYaw(120.f);
    look->setPitch(30.f);
    engine.frame(0.02f);
    EXPECT_NEAR(rotate->yaw(), 120.f, 1e-4f);
    EXPECT_NEAR(rotate->transform().forward().y, 0.f, 1e-6f) << "the body only turns about the vertical";

    struct Case {
        Vec3 ladderForward;
        Vec3 facing;
    };
    // Only the horizontal part counts: {3, 5, -3} is flattened to {3, 0, -3} and scaled to length
    // 1, about {0.71, 0, -0.71}.
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 1}},
        {{-1, 0, 0}, {-1, 0, 0}},
        {{3, 5, -3}, normalized(Vec3{1, 0, -1})},  // the slope of the ladder does not tilt the body
    };
    rotate->climbing = true;
    for (const Case& c : cases) {
        rotate->ladderForward = c.ladderForward;
        look->setYaw(10.f);  // the camera may look around while climbing
        engine.frame(0.02f);
        EXPECT_TRUE(near(rotate->transform().forward(), c.facing)) << c.ladderForward;
    }

    rotate->climbing = false;
    engine.frame(0.02f);
    EXPECT_NEAR(rotate->yaw(), 10.f, 1e-4f) << "off the ladder it follows the camera again";
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(PlayerRotateTest, FaultsAreLoggedOnceAndTheHeadingKept) {
    rotate->climbing = true;
    // Straight up leaves a zero vector once flattened, which has no direction to face.
    rotate->ladderForward = Vec3::up();
    run(0.1f);
    EXPECT_EQ(log.count("Player: PlayerRotate: ladderForward has no horizontal direction"), 1);

    rotate->climbing = false;
    rotate->cameraLook = {};
    run(0.1f);
    EXPECT_EQ(log.count("Player: PlayerRotate: cameraLook is not set"), 1);
    // Neither fault turned the body, so it still faces its starting direction.
    EXPECT_TRUE(near(rotate->transform().forward(), Vec3::forward()));
}

TEST_F(PlayerRotateTest, AnUnsetCameraLookIsFoundBelowTheBody) {
    auto& body = make("Body");
    auto& head = make("Head", &body);
    // The fixture's LookCamera is in the scene as well, so the test also shows that the search
    // prefers the one below the body.
    auto& own = head.addComponent<CameraLook>();
    auto& r = body.addComponent<PlayerRotate>();
    engine.frame(0.02f);
    EXPECT_EQ(r.cameraLook.get(), &own);
}

}  // namespace
