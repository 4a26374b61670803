// The navigation agent: straight to its destination on the XZ plane, turning to face where it goes.
#include "engine/core/log.h"
#include "physics_test_support.h"

namespace engine::testing {
namespace {

class NavAgentTest : public PhysicsTest {
protected:
    NavAgent& agent(Vec3 at) {
        SceneObject& o = object("Tank", at);
        auto& a = o.addComponent<NavAgent>();
        // Set here so that the expected distances follow from the test alone: 5 units a second, or
        // 0.1 a step.
        a.speed = 5.f;
        a.angularSpeed = 360.f;
        return a;
    }
};

TEST_F(NavAgentTest, ReachesItsDestinationKeepingItsHeightAndFacingTheWay) {
    NavAgent& a = agent({0, 1, 0});
    // The target's height of 7 differs from the agent's 1 on purpose: the agent must arrive with y
    // exactly 1.
    ASSERT_TRUE(a.setDestination({10, 7, 0}));
    seconds(1.f);
    EXPECT_NEAR(a.transform().position().x, 5.f, 1e-3f);
    // Measured on the plane. With the height difference of 6 included it would be about 7.8.
    EXPECT_NEAR(a.remainingDistance(), 5.f, 1e-3f);
    EXPECT_NEAR(a.velocity().x, 5.f, 1e-3f);
    EXPECT_NEAR(a.transform().forward().x, 1.f, 1e-3f);
    // Arrival takes 2 s in all, so the last second shows that the agent stays put, with zero
    // velocity but its path kept.
    seconds(2.f);
    EXPECT_NEAR(a.transform().position().x, 10.f, 1e-4f);
    EXPECT_EQ(a.transform().position().y, 1.f);
    EXPECT_NEAR(a.remainingDistance(), 0.f, 1e-4f);
    EXPECT_EQ(a.velocity(), Vec3{});
    EXPECT_TRUE(a.hasPath());
}

TEST_F(NavAgentTest, StopsShortByTheStoppingDistance) {
    NavAgent& a = agent({0, 0, 0});
    a.stoppingDistance = 2.f;
    // Written straight to the field, without setDestination(), and still followed. The agent stops
    // at 10 - 2 = 8 units along -z.
    a.destination = {0, 0, -10};  // as scene data sets it
    seconds(3.f);
    EXPECT_NEAR(a.transform().position().z, -8.f, 1e-3f);
}

TEST_F(NavAgentTest, HoldsStillWhileDisabledStoppedOrAtTimeScaleZero) {
    // Each release must undo its hold, since the time scale belongs to the engine shared by all
    // cases. The path reset case also relies on destination keeping its value through resetPath().
    struct Case {
        const char* name;
        void (*hold)(NavAgent&, Engine&);
        void (*release)(NavAgent&, Engine&);
    };
    const Case cases[] = {
        {"disabled", [](NavAgent& a, Engine&) { a.setEnabled(false); },
         [](NavAgent& a, Engine&) { a.setEnabled(true); }},
        {"stopped", [](NavAgent& a, Engine&) { a.isStopped = true; },
         [](NavAgent& a, Engine&) { a.isStopped = false; }},
        {"time scale 0", [](NavAgent&, Engine& e) { e.time().setTimeScale(0.f); },
         [](NavAgent&, Engine& e) { e.time().setTimeScale(1.f); }},
        {"path reset", [](NavAgent& a, Engine&) { a.resetPath(); },
         [](NavAgent& a, Engine&) { a.setDestination(a.destination); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavAgent& a = agent({0, 0, 0});
        a.setDestination({100, 0, 0});
        // Held before any frame has run, so x must be exactly 0 afterwards.
        c.hold(a, engine);
        seconds(1.f);
        EXPECT_EQ(a.transform().position().x, 0.f);
        c.release(a, engine);
        seconds(1.f);
        // The tolerance is just over one step of travel (0.1), so an agent that sets off one step
        // late still passes.
        EXPECT_NEAR(a.transform().position().x, 5.f, 0.11f);
        engine.destroy(a.object());
        engine.frame(kStep);
    }
}

TEST_F(NavAgentTest, ADestinationThatIsNoPointIsRefused) {
    log::Capture capture;
    NavAgent& a = agent({0, 0, 0});
    EXPECT_FALSE(a.setDestination({NAN, 0, 0}));
    EXPECT_EQ(capture.count("Tank: NavAgent destination"), 1);
    // Running on shows that the refused point left no path behind to follow.
    seconds(0.5f);
    EXPECT_EQ(a.transform().position(), Vec3{});
}

}  // namespace
}  // namespace engine::testing
