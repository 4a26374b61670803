/*
 * Steps a CameraLook through engine frames and checks the angles it reports against the transforms
 * it drives. Recoil is kept apart from the aim: it adds to the view pitch, fades with scaled time
 * and is held within the same pitch limit. Look input arrives as axis deltas or through
 * setLookDelta and is used up by one frame. With a body set, the yaw turns the body and the camera
 * keeps only the pitch.
 */
#include "engine/kit/camera_look.h"

#include "tests/engine/kit/kit_test_support.h"

namespace {

using namespace engine;
using kittest::near;

class CameraLookTest : public kittest::KitTest {};

TEST_F(CameraLookTest, RecoilKicksThePitchUpAndSettlesBack) {
    auto& look = make("RecoilCamera").addComponent<CameraLook>();
    look.recoverSpeed = 8.f;
    engine.frame(0.02f);
    EXPECT_TRUE(look.object().sendMessage("dorecoil", 5.f, Receiver::Required));
    EXPECT_FLOAT_EQ(look.recoil(), 5.f);
    engine.frame(0.02f);
    const float kicked = look.viewPitch();
    // One frame of decay: 5 * exp(-0.16) is about 4.26.
    EXPECT_NEAR(kicked, 5.f * std::exp(-8.f * 0.02f), 1e-4f);
    EXPECT_GT(look.transform().forward().y, 0.f) << "the kick looks up";
    EXPECT_EQ(look.pitch(), 0.f) << "the aim itself does not move";

    float previous = kicked;
    for (int i = 0; i < 25; ++i) {
        engine.frame(0.02f);
        EXPECT_LT(look.viewPitch(), previous) << "frame " << i;
        previous = look.viewPitch();
    }
    run(1.f);
    // Pure exponential decay would still leave about 0.00003 after these 76 frames, so the exact 0
    // requires small remainders to be dropped.
    EXPECT_EQ(look.recoil(), 0.f) << "fully recovered";
    EXPECT_TRUE(near(look.transform().forward(), Vec3::forward()));

    // Paused (time scale 0) the kick holds.
    look.dorecoil(3.f);
    engine.time().setTimeScale(0.f);
    run(0.5f);
    EXPECT_FLOAT_EQ(look.recoil(), 3.f);
}

TEST_F(CameraLookTest, LookAxesTurnYawAndPitchWithinTheLimits) {
    auto& look = make("Eye").addComponent<CameraLook>();
    look.sensitivityX = 2.f;
    look.sensitivityY = 3.f;
    look.maxPitch = 40.f;
    engine.frame(0.02f);
    input.addAxisDelta("Mouse X", 10.f);
    look.setLookDelta({5.f, 4.f});
    engine.frame(0.02f);
    // The two sources are summed before the sensitivity applies: (10 + 5) * 2 = 30, and 4 * 3 = 12
    // for the pitch.
    EXPECT_FLOAT_EQ(look.yaw(), 30.f) << "input axis and handed-in delta add up";
    EXPECT_FLOAT_EQ(look.pitch(), 12.f);
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(look.yaw(), 30.f) << "a delta counts once";

    look.setLookDelta({0.f, 100.f});
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(look.pitch(), 40.f);
    look.dorecoil(10.f);
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(look.viewPitch(), 40.f) << "recoil does not pass the limit";
    const Vec3 f = look.transform().forward();
    // The angles are worked back from the forward vector, where yaw 0 faces +z, so the transform
    // is checked and not just the stored values.
    EXPECT_NEAR(std::asin(f.y) * kRad2Deg, 40.f, 1e-3f);
    EXPECT_NEAR(std::atan2(f.x, f.z) * kRad2Deg, 30.f, 1e-3f);
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(CameraLookTest, WithABodyTheBodyTakesTheYawAndTheCameraThePitch) {
    auto& player = make("Player");
    player.transform().setRotation(Quat::euler(0, 90, 0));
    auto& cam = make("Camera", &player);
    // A negative rotation about x looks up, so -10 here is read back as a pitch of +10.
    cam.transform().setLocalRotation(Quat::euler(-10, 0, 0));
    auto& look = cam.addComponent<CameraLook>();
    look.body = Ref<SceneObject>(player);
    engine.frame(0.02f);
    EXPECT_NEAR(look.yaw(), 90.f, 1e-3f) << "the scene's placement is the starting view";
    EXPECT_NEAR(look.pitch(), 10.f, 1e-3f);

    look.setLookDelta({-45.f, 0.f});  // 90 degrees left
    engine.frame(0.02f);
    EXPECT_TRUE(near(player.transform().forward(), Vec3::forward()));
    EXPECT_NEAR(cam.transform().localEulerAngles().y, 0.f, 1e-3f) << "the camera itself only tilts";
    EXPECT_NEAR(cam.transform().forward().y, std::sin(10.f * kDeg2Rad), 1e-4f);
}

}  // namespace
