/*
 * Checks how cameras are chosen and ordered, and how a camera maps world points to screen pixels
 * and back to rays. The fixture's base supplies the engine, the render service, the log and
 * make(), which creates the objects. Each test changes cameras step by step and asks again after
 * each change, so its later expectations build on the state left by earlier lines. Bad input is
 * checked twice over: by the logged message and by the value that stays in use.
 */
#include "engine/render/camera.h"

#include "tests/engine/render/render_test_support.h"

namespace {

using namespace engine;
using rendertest::near;

class CameraTest : public rendertest::RenderTest {};

TEST_F(CameraTest, ViewIsTheHighestPriorityEnabledCameraOnAnActiveObject) {
    Cameras& cameras = render.cameras();
    EXPECT_EQ(cameras.view(), nullptr);
    auto& low = make("Low").addComponent<Camera>();
    auto& highObject = make("High");
    auto& high = highObject.addComponent<Camera>();
    high.priority = 5;
    auto& tie = make("Tie").addComponent<Camera>();
    tie.priority = 5;

    EXPECT_EQ(cameras.view(), &tie) << "a tie goes to the later camera";
    tie.setEnabled(false);
    EXPECT_EQ(cameras.view(), &high);
    highObject.setActive(false);
    EXPECT_EQ(cameras.view(), &low) << "a camera on an inactive object is not the view";
    // Changed while the object is inactive, so once it is active again the camera ranks below low.
    high.priority = -1;
    highObject.setActive(true);
    EXPECT_EQ(cameras.view(), &low) << "priority is read when asked";
    tie.setEnabled(true);
    EXPECT_EQ(cameras.view(), &tie);

    std::vector<Camera*> order;
    cameras.drawOrder(order);
    // Ascending priority: high at -1, then low with its default, then tie at 5. The view is the
    // last one drawn.
    EXPECT_EQ(order, (std::vector<Camera*>{&high, &low, &tie}));

    engine.destroy(tie.object());
    engine.frame(0.02f);
    EXPECT_EQ(cameras.view(), &low) << "a removed camera is gone from the view";
    EXPECT_EQ(cameras.count(), 2u);
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(CameraTest, ServiceMadeLaterTakesInTheCamerasAlreadyEnabled) {
    // This engine has no camera service until one is built below, after the camera exists.
    Engine other;
    log.clear();
    auto& cam = other.activeScene().createObject("Early").addComponent<Camera>();
    EXPECT_EQ(log.count("no Cameras service"), 1) << "a camera without the service says so";
    Cameras cameras(other);
    EXPECT_EQ(cameras.view(), &cam);
}

TEST_F(CameraTest, ProjectsPointsToPixelsAndRaysBackThroughThem) {
    auto& o = make("Eye");
    o.transform().setPosition({1, 2, 3});
    o.transform().setRotation(Quat::euler(0, 90, 0));  // looking along +x
    auto& cam = o.addComponent<Camera>();
    // About 5.77 units. The points at x = 11 lie 10 units ahead of the eye at x = 1, and the one
    // at x = 6 lies 5 ahead, where half this height fills the view.
    const float top = std::tan(30.f * kDeg2Rad) * 10.f;  // half the view height at 10 units, fov 60
    const float aspect = 1280.f / 720.f;
    struct Case {
        Vec3 world;
        Vec3 screen;
    };
    const Case cases[] = {
        {{11, 2, 3}, {640, 360, 10}},                  // straight ahead: the centre
        {{11, 2 + top, 3}, {640, 720, 10}},            // top edge
        {{11, 2, 3 - top * aspect}, {1280, 360, 10}},  // right edge (right of +x is −z)
        {{6, 2 + top / 2, 3}, {640, 720, 5}},          // nearer, so the same height reaches the edge
        {{-9, 2, 3}, {640, 360, -10}},                 // behind: negative depth
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(cam.worldToScreenPoint(c.world), c.screen, 1e-2f)) << c.world;
        // A point behind the eye has no ray on the screen that leads to it.
        if (c.screen.z <= 0) continue;
        const ScreenRay ray = cam.screenPointToRay({c.screen.x, c.screen.y});
        const Vec3 toPoint = c.world - ray.origin;
        EXPECT_TRUE(near(ray.direction, normalized(toPoint), 1e-4f)) << "the ray through " << c.screen;
        // The ray starts on the near plane, not at the eye. Through the top edge it leans 30
        // degrees, so its origin is nearClip / 0.866 away.
        EXPECT_NEAR(distance(ray.origin, {1, 2, 3}), cam.nearClip / dot(ray.direction, Vec3{1, 0, 0}), 1e-4f);
    }

    render.cameras().setScreenSize({1000, 1000});
    // With an aspect of 1, the sideways reach equals the height, so top alone meets the right
    // edge.
    EXPECT_TRUE(near(cam.worldToScreenPoint({11, 2, 3 - top}), {1000, 500, 10}, 1e-2f)) << "square screen";
    render.cameras().setScreenSize({0, 100});
    EXPECT_EQ(log.count("is not positive"), 1);
    EXPECT_EQ(cam.screenSize(), (Vec2{1000, 1000}));

    // A camera drawing to the right half of the screen: its own aspect, its points inside its half.
    cam.viewportRect = {0.5f, 0.f, 0.5f, 1.f};
    // Half of 1000 pixels gives a rectangle 500 wide from x = 500, an aspect of 500 / 1000, and a
    // centre at 500 + 250 = 750.
    EXPECT_EQ(cam.pixelRect(), (Vec4{500, 0, 500, 1000}));
    EXPECT_FLOAT_EQ(cam.aspect(), 0.5f);
    EXPECT_TRUE(near(cam.worldToScreenPoint({11, 2, 3}), {750, 500, 10}, 1e-2f));
    EXPECT_TRUE(near(cam.worldToScreenPoint({11, 2, 3 - top * 0.5f}), {1000, 500, 10}, 1e-2f));
    const ScreenRay ray = cam.screenPointToRay({750, 500});
    EXPECT_TRUE(near(ray.direction, {1, 0, 0}));
}

TEST_F(CameraTest, ABadFieldOfViewIsLoggedOnceAndTheDefaultUsed) {
    auto& cam = make("Eye").addComponent<Camera>();
    // Taken before the field of view is spoiled, so it holds the default's result. The two calls
    // that follow must both match it yet log one message between them.
    const Vec3 expected = cam.worldToScreenPoint({0, 1, 5});
    cam.fieldOfView = 0;
    EXPECT_TRUE(near(cam.worldToScreenPoint({0, 1, 5}), expected));
    EXPECT_TRUE(near(cam.worldToScreenPoint({0, 1, 5}), expected));
    EXPECT_EQ(log.count("Eye: Camera: fieldOfView 0"), 1);
}

}  // namespace
