// Rigid bodies: falling and resting, kinematic bodies, forces and explosions, time scale, transforms both ways.
#include "engine/core/log.h"
#include "physics_test_support.h"

namespace engine::testing {
namespace {

// Names the suite and takes its helpers and state from PhysicsTest. The tests place objects,
// advance time by whole frames of kStep (0.02 s) or through seconds(), then read transforms and
// velocities back. Some changes are checked straight after the call and others only after a frame,
// so moving or dropping an engine.frame() can change what a test proves.
class BodiesTest : public PhysicsTest {};

TEST_F(BodiesTest, ADynamicBodyFallsAndComesToRestOnTheFloor) {
    floor();
    Rigidbody& rb = ball("Ball", {0, 5, 0});
    seconds(0.5f);
    // Free fall: 0.5 × 9.81 × 0.5² ≈ 1.23 down, moving at about 4.9.
    EXPECT_NEAR(rb.transform().position().y, 5.f - 1.23f, 0.1f);
    EXPECT_NEAR(rb.velocity().y, -4.9f, 0.1f);
    // The remaining fall is over about one second after the start, so these three seconds leave
    // time for any bounce to die out. The ball's centre then rests one radius, 0.5, above the
    // floor's top.
    seconds(3.f);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(length(rb.velocity()), 0.f, 0.05f);
}

TEST_F(BodiesTest, AKinematicBodyIgnoresForcesAndGravityAndFollowsItsTransform) {
    SceneObject& o = box("Lift", {0, 5, 0});
    Rigidbody& rb = o.addComponent<Rigidbody>();
    rb.isKinematic = true;
    // Half a second of pushes of different kinds, repeated so that even a tiny leak from one of
    // them would build up.
    for (int i = 0; i < 25; ++i) {
        rb.addForce({0, 1000, 0});
        rb.addForce({100, 0, 0}, ForceMode::Impulse);
        rb.addExplosionForce(1000.f, {0, 4, 0}, 10.f);
        rb.setVelocity({5, 5, 5});
        engine.frame(kStep);
    }
    // Compared exactly: for a kinematic body the transform is the source of the pose, so the
    // simulation must not write back even a rounding error.
    EXPECT_EQ(o.transform().position(), (Vec3{0, 5, 0}));
    // Moved by its transform, it carries a body resting on it.
    Rigidbody& rider = ball("Rider", {0, 6, 0});
    // The lift's top is at 5.5 and the ball's radius is 0.5, so the rider starts just touching at
    // 6. The pause lets it settle before the lift moves.
    seconds(1.f);
    // 50 steps of 0.02 raise the lift by 1, from 5 to 6, and the rider from 6 to 7. Moving 0.02 in
    // each 0.02 s step is also why the body reports a velocity of 1.
    for (int i = 0; i < 50; ++i) {
        o.transform().setPosition(o.transform().position() + Vec3{0, 0.02f, 0});
        engine.frame(kStep);
    }
    EXPECT_NEAR(o.transform().position().y, 6.f, 1e-4f);
    EXPECT_NEAR(rider.transform().position().y, 7.f, 0.1f);
    EXPECT_NEAR(rb.velocity().y, 1.f, 0.05f) << "a kinematic body's velocity follows its motion";
}

TEST_F(BodiesTest, SwitchingKinematicOnStopsADynamicBody) {
    Rigidbody& rb = ball("Rocket", {0, 10, 0});
    rb.setVelocity({0, 0, 50});
    seconds(0.2f);
    rb.isKinematic = true;
    // The flag is a plain field, so a frame passes for the switch to take effect before the held
    // position is sampled.
    engine.frame(kStep);
    const Vec3 held = rb.transform().position();
    seconds(0.5f);
    // At 50 units per second, any leftover speed would carry the ball about 25 units in this half
    // second.
    EXPECT_EQ(rb.transform().position(), held);
    rb.isKinematic = false;
    seconds(0.2f);
    EXPECT_LT(rb.transform().position().y, held.y) << "dynamic again, it falls";
}

TEST_F(BodiesTest, AtTimeScaleZeroNothingMoves) {
    Rigidbody& rb = ball("Ball", {0, 5, 0});
    rb.setVelocity({1, 0, 0});
    engine.time().setTimeScale(0.f);
    for (int i = 0; i < 20; ++i) {
        rb.addForce({0, 0, 10});
        engine.frame(kStep);
    }
    // Exact equality shows that no step ran at all, in spite of the velocity set beforehand and
    // the forces added each frame.
    EXPECT_EQ(rb.transform().position(), (Vec3{0, 5, 0}));
    engine.time().setTimeScale(1.f);
    engine.frame(kStep);
    // The velocity given before the pause survives it and moves the ball in the first running
    // frame.
    EXPECT_GT(rb.transform().position().x, 0.f);
}

TEST_F(BodiesTest, ForceModesScaleByMassAndStepAsTheyShould) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step for a push of 10 on a 2 kg body
    };
    // With kStep at 0.02 the expected speeds are 0.1, 0.2, 5 and 10. They differ enough that
    // mixing up two modes, or forgetting the mass or the step length, fails the check.
    const Case cases[] = {
        {ForceMode::Force, 10.f / 2.f * kStep},
        {ForceMode::Acceleration, 10.f * kStep},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& rb = ball("Pushed", {0, 0, 0});
        rb.mass = 2.f;
        rb.useGravity = false;
        // A frame runs after mass and gravity are set, so the push meets a body that has already
        // been simulated with those values.
        engine.frame(kStep);
        rb.addForce({10, 0, 0}, c.mode);
        engine.frame(kStep);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f);
        // No new push is given before this step. A force that lingered would add its share again,
        // taking the Force case from 0.1 to 0.2.
        engine.frame(kStep);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f) << "a force acts for one step only";
        // The next case puts its ball at the same point, so this one has to be gone first or the
        // two would overlap and push each other.
        engine.destroy(rb.object());
        engine.frame(kStep);
    }
}

TEST_F(BodiesTest, RelativeForceFollowsTheBodysOwnAxes) {
    Rigidbody& rb = ball("Rocket", {0, 0, 0});
    rb.useGravity = false;
    rb.transform().setRotation(Quat::euler(0, 90, 0));  // forward is now +x
    rb.addRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    // Read without a frame in between: a velocity change shows at once, and the push must already
    // use the rotation set just above.
    EXPECT_NEAR(rb.velocity().x, 1.f, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 0.f, 1e-4f);
}

TEST_F(BodiesTest, ExplosionPushesAwayHarderNearTheCentreAndNotBeyondTheRadius) {
    struct Case {
        const char* name;
        Vec3 position;
    };
    // Distances of 2, 4 and 6 against a radius of 5 give two strengths of falloff and one miss.
    // Different directions show that the push points away from the centre rather than along a
    // fixed axis.
    const Case cases[] = {{"Near", {2, 0, 0}}, {"Mid", {0, 0, -4}}, {"Outside", {-6, 0, 0}}};
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        bodies.push_back(&ball(c.name, c.position));
        bodies.back()->useGravity = false;
        bodies.back()->mass = 2.f;
    }
    engine.frame(kStep);
    for (Rigidbody* rb : bodies) rb->addExplosionForce(10.f, {0, 0, 0}, 5.f, 0.f, ForceMode::Impulse);
    // 10 × (1 − 2 / 5) / 2 kg = 3 along +x; 10 × (1 − 4 / 5) / 2 = 1 along −z.
    EXPECT_NEAR(bodies[0]->velocity().x, 3.f, 1e-3f);
    EXPECT_NEAR(bodies[1]->velocity().z, -1.f, 1e-3f);
    EXPECT_NEAR(bodies[0]->velocity().y, 0.f, 1e-4f);
    // The body outside the radius must get exactly nothing; a falloff left unclamped would give 1
    // − 6 / 5, a pull towards the centre.
    EXPECT_EQ(bodies[2]->velocity(), Vec3{}) << "beyond the radius";
    seconds(0.2f);
    // The speeds must also turn into motion: 3 units per second for 0.2 s moves the near ball by
    // about 0.6.
    EXPECT_GT(bodies[0]->transform().position().x, 2.f);
    EXPECT_LT(bodies[1]->transform().position().z, -4.f);
}

TEST_F(BodiesTest, TheUpwardModifierLiftsAndAForceExplosionWakesASleeper) {
    Rigidbody& rb = ball("Crate", {3, 0, 0});
    rb.useGravity = false;
    engine.frame(kStep);
    rb.sleep();
    ASSERT_TRUE(rb.isSleeping());
    // The last argument lowers the point the push comes from by 3 without changing the falloff,
    // which still uses the real distance of 3. With no mode given, the push acts as a force over
    // the step.
    rb.addExplosionForce(200.f, {0, 0, 0}, 5.f, 3.f);  // the game's call: a force over one step
    // The call itself wakes the body. A body left asleep would not be stepped, and the force would
    // have no effect on the velocity read below.
    EXPECT_FALSE(rb.isSleeping());
    engine.frame(kStep);
    const Vec3 v = rb.velocity();
    // Direction from (0, −3, 0) to (3, 0, 0), i.e. 45° up; 200 × (1 − 3 / 5) × 0.02 s / 1 kg = 1.6.
    EXPECT_NEAR(v.x, 1.6f / std::sqrt(2.f), 1e-3f);
    EXPECT_NEAR(v.y, 1.6f / std::sqrt(2.f), 1e-3f);
}

TEST_F(BodiesTest, CodeMovesADynamicBodyAndThePhysicsMovesItsTransform) {
    Rigidbody& rb = ball("Ball", {0, 5, 0});
    rb.useGravity = false;
    rb.setVelocity({1, 0, 0});
    seconds(1.f);
    EXPECT_NEAR(rb.transform().position().x, 1.f, 1e-3f);
    rb.transform().setPosition({10, 5, 0});
    engine.frame(kStep);
    // One step after the jump the ball has moved a further 1 × 0.02 from x = 10.
    EXPECT_NEAR(rb.transform().position().x, 10.02f, 1e-3f) << "taken where code put it, velocity kept";
    RaycastHit hit;
    // The ray goes straight up from beneath the new place, so it shows that the collision shape
    // moved along with the transform.
    EXPECT_TRUE(world.raycast({10, 0, 0}, {0, 1, 0}, 10.f, hit));
}

TEST_F(BodiesTest, CollidersOfChildrenMoveWithTheRigidbodyAbove) {
    floor();
    SceneObject& cart = object("Cart", {0, 3, 0});
    Rigidbody& rb = cart.addComponent<Rigidbody>();
    // The children have no Rigidbody of their own, so their colliders join the body of the nearest
    // parent that has one.
    SceneObject& wheel = object("Wheel", {2, 3, 0}, 0, &cart);
    wheel.addComponent<SphereCollider>().radius = 0.5f;
    SceneObject& rider = object("Rider", {-2, 3, 0}, 0, &cart);
    rider.addComponent<BoxCollider>();
    seconds(3.f);
    // One body rests on both: the cart's origin, between them, floats at their half-height.
    EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(wheel.transform().position().x, 2.f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({2, 10, 0}, {0, -1, 0}, 20.f, hit));
    EXPECT_EQ(hit.object.get(), &wheel);
    // A hit names the child whose collider was struck but the Rigidbody of the parent that moves
    // it, so gameplay code can tell the part from the whole.
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    ASSERT_TRUE(world.raycast({-2, 10, 0}, {0, -1, 0}, 20.f, hit));
    EXPECT_EQ(hit.object.get(), &rider);
    EXPECT_EQ(wheel.getComponent<SphereCollider>()->attachedRigidbody(), &rb);
    EXPECT_EQ(world.bodyCount(), 2u) << "the floor and one compound";
}

TEST_F(BodiesTest, TheLayerMatrixDecidesWhetherBodiesCollide) {
    for (bool collide : {true, false}) {
        SCOPED_TRACE(collide);
        box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 9);
        Rigidbody& rb = ball("Ball", {0, 2, 0}, 0.5f, 8);
        world.setLayerCollision(8, 9, collide);
        // The pair was set as (8, 9) and is read as (9, 8), because the matrix has to be
        // symmetric.
        EXPECT_EQ(world.layersCollide(9, 8), collide);
        seconds(1.5f);
        if (collide) {
            EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
        } else {
            // Free fall for 1.5 s covers about 11 units, so an unhindered ball is far below -2 by
            // now.
            EXPECT_LT(rb.transform().position().y, -2.f);
        }
        engine.destroy(rb.object());
        // Both objects are removed before the second pass, which reuses their names and places; an
        // old ground or ball left behind would disturb the result.
        engine.destroy(*engine.activeScene().find("Ground"));
        engine.frame(kStep);
    }
}

TEST_F(BodiesTest, ALayerChangeAfterCreationIsApplied) {
    world.setLayerCollision(8, 9, false);
    box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 9);
    Rigidbody& rb = ball("Ball", {0, 2, 0}, 0.5f, 0);
    // The first frame runs with the ball on layer 0, so the body exists with the old layer when
    // setLayer changes it. Without this frame only the layer at creation would be tested.
    engine.frame(kStep);
    rb.object().setLayer(8);
    seconds(1.5f);
    EXPECT_LT(rb.transform().position().y, -2.f);
}

TEST_F(BodiesTest, EachSceneBringsItsOwnGravityAndLayerMatrix) {
    engine.loadScene("Level", [](Scene& s) {
        s.physics().gravity = {0, -2, 0};
        s.physics().setLayerCollision(16, 19, false);
        s.physics().setLayerCollision(16, 16, false);
        return true;
    });
    // The settings are checked after a frame, once the requested scene has become the active one.
    engine.frame(kStep);
    EXPECT_FALSE(world.layersCollide(19, 16));
    EXPECT_FALSE(world.layersCollide(16, 16));
    EXPECT_TRUE(world.layersCollide(16, 17));
    EXPECT_EQ(world.gravity(), (Vec3{0, -2, 0}));
    // Rockets pass through shells: a body on 16 falls through a floor on 19 and lands on one on 17.
    box("Shells", {0, -0.5f, 0}, {10, 1, 10}, 19);
    box("Ground", {0, -5.5f, 0}, {10, 1, 10}, 17);
    Rigidbody& rb = ball("Rocket", {0, 1, 0}, 0.5f, 16);
    // Under gravity 2 the fall from 1 to -4.5 takes about 2.3 s, so four seconds include time to
    // settle. The lower box's top is at -5, and the radius of 0.5 puts the resting centre at -4.5.
    seconds(4.f);
    EXPECT_NEAR(rb.transform().position().y, -4.5f, 0.05f);

    engine.loadScene("Menu", [](Scene&) { return true; });
    engine.frame(kStep);
    EXPECT_TRUE(world.layersCollide(16, 19)) << "a scene without settings gets the defaults back";
    EXPECT_TRUE(world.layersCollide(16, 16));
    EXPECT_EQ(world.gravity(), (Vec3{0, -9.81f, 0}));
}

TEST_F(BodiesTest, BadBodyDataIsLoggedOnceAndTheBodyStillWorks) {
    log::Capture capture;
    Rigidbody& rb = ball("Heavy", {0, 5, 0});
    rb.mass = 0.f;
    seconds(0.2f);
    // The 0.2 s span ten steps, yet one message is expected: bad data is reported once, not on
    // each step.
    EXPECT_EQ(capture.count("Heavy: Rigidbody mass 0"), 1);
    EXPECT_LT(rb.transform().position().y, 5.f);
    SceneObject& o = object("Odd", {0, 0, 0});
    o.addComponent<SphereCollider>().radius = -1.f;
    o.addComponent<MeshCollider>().mesh.name = "teapot";
    seconds(0.1f);
    EXPECT_EQ(capture.count("Odd: SphereCollider radius -1"), 1);
    EXPECT_EQ(capture.count("Odd: MeshCollider mesh: teapot"), 1);
}

TEST_F(BodiesTest, StaticMeshesAndPlanesHoldBodiesUp) {
    SceneObject& ground = object("Ground", {0, 0, 0});
    ground.addComponent<MeshCollider>().mesh.name = "plane";
    object("Under", {0, -5, 0}).addComponent<PlaneCollider>();
    Rigidbody& onMesh = ball("OnMesh", {1, 2, 1});
    // At x = 20 the ball misses the mesh and falls on to the plane at -5, stopping at -4.5.
    Rigidbody& onPlane = ball("OnPlane", {20, 2, 0});
    seconds(2.f);
    EXPECT_NEAR(onMesh.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(onPlane.transform().position().y, -4.5f, 0.05f);
    // A mesh under a Rigidbody moves as its convex hull.
    SceneObject& rock = object("Rock", {-1, 2, -1});
    MeshCollider& hull = rock.addComponent<MeshCollider>();
    // A flat triangular base at -0.5 and a tip at 0.5: resting on its base, the hull has its
    // origin 0.5 above the ground.
    hull.vertices = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0, -0.5f, 0.5f}, {0, 0.5f, 0}};
    rock.addComponent<Rigidbody>();
    seconds(2.f);
    EXPECT_NEAR(rock.transform().position().y, 0.5f, 0.05f);
}

TEST_F(BodiesTest, ComponentsWithoutAWorldLogAndDoNoHarm) {
    log::Capture capture;
    Engine bare;
    SceneObject& o = bare.activeScene().createObject("Loner");
    o.addComponent<BoxCollider>();
    Rigidbody& rb = o.addComponent<Rigidbody>();
    rb.addForce({1, 0, 0}, ForceMode::VelocityChange);
    bare.runFrames(3, kStep);
    // Without a world the component keeps the velocity itself. It stays exactly {1, 0, 0} over
    // three frames, as there is no simulation to add gravity.
    EXPECT_EQ(rb.velocity(), (Vec3{1, 0, 0}));
    EXPECT_EQ(capture.count("Loner: BoxCollider has no physics world"), 1);
    EXPECT_EQ(capture.count("Loner: Rigidbody has no physics world"), 1);
}

TEST_F(BodiesTest, AWorldTakesInEarlierComponentsAndMayGoFirst) {
    Engine other;
    registerPhysicsTypes(other.registry());
    SceneObject& o = other.activeScene().createObject("Early");
    o.addComponent<BoxCollider>();
    Rigidbody& rb = o.addComponent<Rigidbody>();
    {
        log::Capture quiet;
        // The components exist before the world does, so it has to find and adopt them. It is
        // declared after the capture and therefore destroyed before it, while log output is still
        // being captured.
        auto late = std::make_unique<PhysicsWorld>(other);
        other.runFrames(10, kStep);
        EXPECT_LT(o.transform().position().y, 0.f);
        RaycastHit hit;
        EXPECT_TRUE(late->raycast({0, 10, 0}, {0, -1, 0}, 20.f, hit));
    }
    // Leaving the block destroyed the world while its components live on, so they must have been
    // detached; a pointer they kept would dangle in the calls that follow.
    EXPECT_FALSE(o.getComponent<BoxCollider>()->inWorld());
    rb.addForce({1, 0, 0});
    other.runFrames(2, kStep);  // the world is gone: the components carry on without it
}

}  // namespace
}  // namespace engine::testing
