// The autopilot's geometry: headings, leads and the civilian test of a line of fire.
#include "app/autopilot/aiming.h"

#include <gtest/gtest.h>

namespace app::autopilot {
namespace {

using engine::Vec3;

// Yaw runs from +z towards +x and pitch is positive upwards. The inputs are not all unit vectors:
// (0, 1, 1) must still give a pitch of 45.
TEST(Aiming, HeadingsFollowTheLookCamerasYawAndPitch) {
    struct Case {
        Vec3 direction;
        float yaw, pitch;
    };
    // The last case looks backwards and down. It expects yaw +180, and -180 would fail although it
    // is the same direction.
    for (const Case& c : {Case{{0, 0, 1}, 0, 0}, Case{{1, 0, 0}, 90, 0}, Case{{-1, 0, 0}, -90, 0},
                          Case{{0, 1, 1}, 0, 45}, Case{{0, -1, -1}, 180, -45}}) {
        const Heading h = headingOf(c.direction);
        EXPECT_NEAR(h.yaw, c.yaw, 1e-3f) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
        EXPECT_NEAR(h.pitch, c.pitch, 1e-3f);
    }
}

// Checks the lead by its own result: flight time depends on the aim point, and the aim point on
// flight time. Here both settle at about 1.52 s, when the target has moved some 53 units from x =
// -100 to about -46.8.
TEST(Aiming, ALeadMeetsACrossingTargetWhenTheRocketArrives) {
    const Vec3 eye{0, 30, 0};
    const Vec3 target{-100, 70, 300};
    const Vec3 velocity{35, 0, 0};
    const float speed = 300.f, delay = 0.5f;
    const Vec3 aim = leadPoint(eye, target, velocity, speed, delay);
    // The delay counts as well, since the target keeps moving before the rocket leaves.
    const float arrival = delay + engine::distance(eye, aim) / speed;
    EXPECT_LT(engine::distance(target + velocity * arrival, aim), 0.1f);
    EXPECT_EQ(leadPoint(eye, target, {}, speed, delay), target) << "a target standing still is aimed at itself";
}

TEST(Aiming, ACivilianBlocksTheLineOnlyWhileItIsNearIt) {
    const LineOfFire line{{0, 0, 0}, {0, 0, 1}, 300.f, 300.f, 0.5f};  // covered in 1.5 s
    struct Case {
        const char* what;
        Obstacle o;
        bool blocks;
    };
    // The distances lie on either side of 22 units, the obstacle's 10 plus the margin of 12. In
    // 1.5 s a speed of 60 covers 90 units: from x = 80 that crosses the line, from 200 it only
    // reaches 110. The frozen one would come within 22 after 0.3 s if it moved.
    for (const Case& c : {
             Case{"parked on the line", {{0, 0, 150}, {}, 10, false}, true},
             Case{"parked beside it, outside the margin", {{40, 0, 150}, {}, 10, false}, false},
             Case{"parked beyond the end of the line", {{0, 0, 340}, {}, 10, false}, false},
             Case{"crossing in during the flight", {{80, 0, 150}, {-60, 0, 0}, 10, false}, true},
             Case{"crossing in after the flight", {{200, 0, 150}, {-60, 0, 0}, 10, false}, false},
             Case{"flying away from it", {{30, 0, 150}, {60, 0, 0}, 10, false}, false},
             Case{"moving in, but frozen by the aimed shot", {{40, 0, 150}, {-60, 0, 0}, 10, true}, false},
         })
        EXPECT_EQ(blocksLine(line, c.o, 12.f), c.blocks) << c.what;
}

}  // namespace
}  // namespace app::autopilot
