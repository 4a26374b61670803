/*
 * Runs the simple movers frame by frame and compares their transforms with the motion their fields
 * ask for. Bobbing, straight movement, rotation and a tank on its path share one timeline, first
 * at normal speed and then at time scale zero, where nothing may move. The last test checks that a
 * waypoint hides its renderer and copes without one. Frames last 1/64 s, so 64 of them make one
 * second.
 */
#include "engine/render/mesh_renderer.h"
#include "game/targets/Movement.h"
#include "game/targets/ObjUpDown.h"
#include "game/targets/PathDefiner.h"
#include "game/targets/TankAi.h"
#include "game/targets/Waypoint.h"
#include "game/targets/rotate.h"
#include "targets_test_support.h"

namespace {

class MoversTest : public targets_test::TargetsTest {
protected:
    // Reaches a component's field through its registered type information. The name must be
    // registered for that type and F must be the field's real type, since the cast checks neither.
    template <typename F>
    F& field(engine::Behaviour& b, const char* name) {
        const engine::TypeInfo* type = b.type();
        return *static_cast<F*>(type->field(name)->access(type->self(&b)));
    }
};

TEST_F(MoversTest, ABobbingObjectStaysWithinOneUnitOfWhereItBegan) {
    // Each round starts at another x, so the bobbing has to be relative to the object's own start
    // and not to a fixed point.
    for (int i = 0; i < 4; ++i) {
        const engine::Vec3 start{static_cast<float>(i), 5.f, 2.f};
        engine::SceneObject& o = make("Buoy", nullptr, start);
        o.addComponent<game::ObjUpDown>();
        float low = 1e9f, high = -1e9f;
        for (int f = 0; f < 64 * 8; ++f) {
            frames(1);
            const engine::Vec3 p = o.transform().position();
            EXPECT_EQ(p.x, start.x);
            EXPECT_EQ(p.z, start.z);
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        // The start height is 5, so one unit either way gives 4 to 6. The small margin only
        // absorbs float rounding.
        EXPECT_GE(low, 4.f - 1e-5f);
        EXPECT_LE(high, 6.f + 1e-5f);
        EXPECT_GT(high - low, 1.9f) << "a full period in 8 s reaches both ends";
    }
}

TEST_F(MoversTest, MoversGoAtTheirRateAndStandStillAtTimeScaleZero) {
    engine::SceneObject& buoy = make("Buoy", nullptr, {0.f, 1.f, 0.f});
    buoy.addComponent<game::ObjUpDown>();
    engine::SceneObject& car = make("Car");
    car.addComponent<game::Movement>().movementVector = {2.f, 0.f, -1.f};
    engine::SceneObject& still = make("Still", nullptr, {1.f, 1.f, 1.f});
    still.addComponent<game::Movement>();
    engine::SceneObject& fan = make("Fan");
    field<engine::Vec3>(fan.addComponent<game::rotate>(), "rotVec") = {0.f, 90.f, 0.f};
    engine::SceneObject& idle = make("Idle");
    idle.addComponent<game::rotate>();
    engine::SceneObject& route = make("Path");
    route.addComponent<game::PathDefiner>();
    make("A", &route);
    make("B", &route, {0.f, 0.f, 100.f});
    engine::SceneObject& tankObject = make("Tank");
    game::TankAi& tank = tankObject.addComponent<game::TankAi>();
    tank.ship = true;
    tank.path = &route;
    tank.timeToMove = 2.f;
    frames(1);
    // Taken after the first frame, so the differences below cover exactly one second of movement.
    const engine::Vec3 carStart = car.transform().position();
    seconds(1.f);
    EXPECT_NEAR(car.transform().position().x - carStart.x, 2.f, 1e-4f);
    EXPECT_NEAR(car.transform().position().z - carStart.z, -1.f, 1e-4f);
    EXPECT_EQ(still.transform().position(), (engine::Vec3{1.f, 1.f, 1.f}));
    // The fan has no such baseline: it has turned since the first frame, 65 frames in all, which
    // is 90 * (1 + 1/64), or about 91.4 degrees.
    EXPECT_NEAR(engine::angle(fan.transform().forward(), engine::Vec3::forward()), 90.f * (1.f + 1.f / 64.f), 0.1f);
    EXPECT_EQ(idle.transform().rotation(), engine::Quat::identity());

    engine.time().setTimeScale(0.f);
    frames(1);
    // Sampled one frame after the scale change, so what follows compares only frames that ran at
    // scale zero.
    const engine::Vec3 held[] = {buoy.transform().position(), car.transform().position(),
                                 tankObject.transform().position()};
    const engine::Quat turned = fan.transform().rotation();
    seconds(3.f);
    EXPECT_EQ(buoy.transform().position(), held[0]);
    EXPECT_EQ(car.transform().position(), held[1]);
    EXPECT_EQ(tankObject.transform().position(), held[2]);
    EXPECT_EQ(fan.transform().rotation(), turned);
}

TEST_F(MoversTest, AWaypointHidesItsRendererInPlay) {
    engine::SceneObject& marked = make("W0");
    engine::MeshRenderer& renderer = marked.addComponent<engine::MeshRenderer>();
    marked.addComponent<game::Waypoint>();
    make("W1").addComponent<game::Waypoint>();  // nothing to hide
    frames(1);
    EXPECT_FALSE(renderer.enabled());
    // The second waypoint has no renderer, and that must not be reported as an error.
    EXPECT_EQ(log.errors(), 0);
}

}  // namespace
