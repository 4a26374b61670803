/*
 * Drives a SplineFollower along a straight road of 20 units at 4 units per second, so the expected
 * position is plain arithmetic on x. The follower and a probe share the Car object; at the end of
 * the path the follower sends its end message by name and the probe counts it. The tests pause,
 * slow, loop and restart the follower and compare position, travelled distance and count.
 */
#include "engine/kit/spline_follower.h"

#include "tests/engine/kit/kit_test_support.h"

namespace {

using namespace engine;
using kittest::near;

// Counts the end message the follower sends to its own object.
struct FollowerEndProbe : Behaviour {
    int32_t arrivals = 0;
    void Arrived() { ++arrivals; }
    // The name given here must equal the fixture's endMessage, or the message finds no method.
    static void describe(TypeBuilder<FollowerEndProbe>& t) { t.method("Arrived", &FollowerEndProbe::Arrived); }
};

class SplineFollowerTest : public kittest::KitTest {
protected:
    SplineFollowerTest() {
        // The probe type is registered before it is added to the car.
        engine.registry().add<FollowerEndProbe>("FollowerEndProbe");
        path = &make("Road").addComponent<SplinePath>();
        path->points = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};  // straight: distance is x
        auto& car = make("Car");
        follower = &car.addComponent<SplineFollower>();
        probe = &car.addComponent<FollowerEndProbe>();
        follower->path = Ref<SplinePath>(path);
        follower->speed = 4.f;
        follower->endMessage = "Arrived";
    }
    float x() const { return follower->transform().position().x; }

    SplinePath* path = nullptr;
    SplineFollower* follower = nullptr;
    FollowerEndProbe* probe = nullptr;
};

TEST_F(SplineFollowerTest, PausedItHoldsUntilResumed) {
    run(1.f);
    EXPECT_NEAR(x(), 4.f, 1e-2f);
    EXPECT_TRUE(near(follower->transform().forward(), Vec3::right(), 1e-3f)) << "faces along the path";
    follower->pause();
    run(2.f);
    EXPECT_NEAR(x(), 4.f, 1e-2f);
    EXPECT_TRUE(follower->paused());
    follower->resume();
    run(0.5f);
    // Half a second at speed 4 adds 2 to the 4 already covered; the pause contributes nothing.
    EXPECT_NEAR(x(), 6.f, 1e-2f);
    // One second at half time scale adds 4 × 0.5 = 2, from 6 to 8.
    engine.time().setTimeScale(0.5f);
    run(1.f);
    EXPECT_NEAR(x(), 8.f, 1e-2f) << "speed is per second of scaled time";
}

TEST_F(SplineFollowerTest, AtTheEndItStopsOrLoops) {
    struct Case {
        bool loop;
        float expectedX;
        bool ended;
        int32_t arrivals;
    };
    // 6 s at speed 4 is 24 units: without loop it stops at 20, with loop it wraps to 24 − 20 = 4.
    const Case cases[] = {{false, 20.f, true, 1}, {true, 4.f, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop ? "loop" : "stop");
        follower->loop = c.loop;
        // Both cases share one probe, so the count starts again for each.
        probe->arrivals = 0;
        follower->restart();
        run(6.f);  // 24 units along a 20-unit path
        EXPECT_NEAR(x(), c.expectedX, 2e-2f);
        EXPECT_EQ(follower->ended(), c.ended);
        EXPECT_EQ(probe->arrivals, c.arrivals) << "the end message goes out once";
        // The travelled distance is not wrapped when looping, unlike the position.
        EXPECT_NEAR(follower->travelled(), c.loop ? 24.f : 20.f, 0.05f);
    }
    follower->loop = false;
    follower->restart();
    EXPECT_FALSE(follower->ended());
    // No frame has run since restart, so restart itself must put the object back at the start.
    EXPECT_NEAR(x(), 0.f, 1e-3f);
}

TEST_F(SplineFollowerTest, WithoutAPathItStaysAndSaysSo) {
    follower->path = {};
    follower->transform().setPosition({3, 3, 3});
    run(0.5f);
    EXPECT_TRUE(near(follower->transform().position(), {3, 3, 3}));
    EXPECT_EQ(log.count("Car: SplineFollower: path is not set"), 1);
}

}  // namespace
