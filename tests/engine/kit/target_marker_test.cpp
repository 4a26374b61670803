/*
 * Checks where TargetMarker places its object on the screen and when it counts as visible. The
 * marker is asked directly after each move, with no frame in between, so its answers must come
 * from the current transforms and the current view camera.
 */
#include "engine/kit/target_marker.h"

#include "engine/render/camera.h"
#include "tests/engine/kit/kit_test_support.h"

namespace {

using namespace engine;
using kittest::near;

class TargetMarkerTest : public kittest::KitTest {};

TEST_F(TargetMarkerTest, TheMarkerSitsWhereTheViewCameraShowsItsObject) {
    auto& tank = make("Tank");
    auto& marker = tank.addComponent<TargetMarker>();
    EXPECT_TRUE(marker.offScreen()) << "no view camera, nothing on screen";
    EXPECT_FALSE(marker.visible());

    auto& eye = make("Eye");
    eye.transform().setPosition({0, 2, 0});
    eye.addComponent<Camera>();
    tank.transform().setPosition({0, 2, 50});
    // The centre {640, 360} belongs to a 1280 × 720 view; the third value is the depth in front of
    // the camera.
    EXPECT_TRUE(near(marker.screenPosition(), {640, 360, 50}, 1e-2f)) << "dead ahead: the screen centre";
    EXPECT_TRUE(marker.visible());

    // At depth 50 the view reaches 50 × tan 30° above the axis; half of that is 180 of the 360
    // pixels, so y becomes 540.
    marker.offset = {0, 50 * std::tan(30.f * kDeg2Rad) * 0.5f, 0};
    EXPECT_TRUE(near(marker.screenPosition(), {640, 540, 50}, 1e-2f)) << "the offset lifts it half way up";

    struct Case {
        Vec3 at;
        bool off;
    };
    // Behind the camera, far to the side, and slightly to the side: at depth 50 the view is about
    // 51 wide each way, so 20 is inside and 500 is not.
    const Case cases[] = {{{0, 2, -50}, true}, {{500, 2, 50}, true}, {{20, 2, 50}, false}};
    marker.offset = {};
    for (const Case& c : cases) {
        tank.transform().setPosition(c.at);
        EXPECT_EQ(marker.offScreen(), c.off) << c.at;
    }
    marker.setEnabled(false);
    EXPECT_FALSE(marker.visible()) << "a disabled marker is not drawn";
}

}  // namespace
