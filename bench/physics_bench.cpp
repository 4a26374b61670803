// Physics: a pile of 200 dynamic bodies over a floor, stepped through the engine and, as the reference, by a
// program that drives Bullet alone with the same shapes, masses and settings. Measured while the pile falls
// and collides, and once it has come to rest and gone to sleep; plus 1000 ray casts into it.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/engine.h"

namespace {

constexpr int kBodies = 200;
// Seconds per step, for both the engine and the reference.
constexpr float kStep = 0.02f;
constexpr int kRedropEvery = 100;  // steps: every two seconds the moving pile is dropped again
// A minute of simulated time, after which the pile counts as never settling.
constexpr int kMaxSettleSteps = 3000;

// Where body I starts: a loose 10 × 10 × 2 grid above the floor; the resting pile starts just above its place.
btVector3 startOf(int i, bool resting) {
    // Body 123 is in column 3, row 2 and layer 1, so in the moving pile it starts at x = -2.1, y =
    // 2.9, z = -3.4.
    const float x = static_cast<float>(i % 10) * 1.3f - 6.f;
    const float z = static_cast<float>((i / 10) % 10) * 1.3f - 6.f;
    const float layer = static_cast<float>(i / 100);
    // The resting boxes have a half height of 0.5 and begin 0.02 above the floor or the box below,
    // so they hardly drop. The moving ones start at seven different heights, so they do not all
    // land at once.
    const float y = resting ? 0.52f + layer * 1.02f : 1.f + layer * 1.5f + static_cast<float>(i % 7) * 0.1f;
    return {x + 0.05f * static_cast<float>(i % 3), y, z};
}

// Boxes and spheres alternate in the moving pile; the resting one is all boxes, two high, so it settles.
bool isSphere(int i, bool withSpheres) {
    return withSpheres && i % 2 == 1;
}

// The engine's pile: boxes and spheres with a Rigidbody each, over a box floor.
struct Pile {
    // The physics world is built on the engine, so the engine has to be declared first.
    engine::Engine engine;
    engine::PhysicsWorld world{engine};
    std::vector<engine::Rigidbody*> bodies;
    // Also chooses the layout: drop uses the resting one when there are no spheres.
    bool spheres;

    explicit Pile(bool withSpheres = true) : spheres(withSpheres) {
        engine::SceneObject& floor = engine.activeScene().createObject("Floor");
        // The floor is 1 thick and centred half a unit down, which puts its top at y = 0, the
        // height startOf counts from.
        floor.transform().setPosition({0.f, -0.5f, 0.f});
        floor.addComponent<engine::BoxCollider>().size = {60.f, 1.f, 60.f};
        for (int i = 0; i < kBodies; ++i) {
            engine::SceneObject& o = engine.activeScene().createObject("Body");
            if (isSphere(i, withSpheres))
                o.addComponent<engine::SphereCollider>().radius = 0.5f;
            else
                o.addComponent<engine::BoxCollider>();
            bodies.push_back(&o.addComponent<engine::Rigidbody>());
        }
        drop();
    }

    // Puts every body back as if new. Clearing the velocities keeps the last fall from carrying
    // over, and the wake-up is needed because a sleeping body would hang where it was put.
    void drop() {
        for (int i = 0; i < kBodies; ++i) {
            engine::Rigidbody& rb = *bodies[static_cast<size_t>(i)];
            const btVector3 p = startOf(i, !spheres);
            rb.transform().setPosition({p.x(), p.y(), p.z()});
            rb.transform().setRotation({});
            rb.setVelocity({});
            rb.setAngularVelocity({});
            rb.wakeUp();
        }
    }
    // One frame spans the same 0.02 s that BulletPile advances per call, so the two are compared
    // step for step.
    void step() { engine.frame(kStep); }
    bool asleep() const {
        return std::all_of(bodies.begin(), bodies.end(), [](const engine::Rigidbody* rb) { return rb->isSleeping(); });
    }
};

// Bullet's damping multiplies velocity by (1 − d)^step; the engine turns its drag into that.
float dampingFor(float drag, float step) {
    // Written as a negated test so that NaN gives no damping as well as zero and negative drag.
    if (!(drag > 0.f)) return 0.f;
    // Solves (1 - d)^step = 1 / (1 + drag * step) for d. With drag 0.05 and step 0.02 the speed is
    // to shrink by 1.001 each step, so d = 1 - 1.001^-50, about 0.0488.
    return std::clamp(1.f - std::pow(1.f + drag * step, -1.f / step), 0.f, 1.f);
}

// The reference: the same world built on Bullet directly, stepped the way the engine steps it.
struct BulletPile {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet takes half extents, so this is the engine's 60 by 1 by 60 floor. The box and sphere
    // shapes are each shared by all the bodies that use them.
    btBoxShape floorShape{btVector3(30.f, 0.5f, 30.f)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphereShape{0.5f};
    std::unique_ptr<btRigidBody> floor;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    bool spheres;

    explicit BulletPile(bool withSpheres = true) : spheres(withSpheres) {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        // Bullet then refreshes the bounding boxes of active bodies only, which spares it work on
        // a sleeping pile.
        world.setForceUpdateAllAabbs(false);
        // A cap, not a new value: a margin already below 0.25 stays as it is.
        boxShape.setMargin(std::min(boxShape.getMargin(), 0.25f));
        floorShape.setMargin(std::min(floorShape.getMargin(), 0.25f));
        // Mass 0 makes the body static. No motion state is passed here or for the pile, so poses
        // are set on the bodies directly.
        floor = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.f, nullptr, &floorShape));
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.f, -0.5f, 0.f)));
        // Group 1 with a mask of all bits, the same for floor and pile, so no pair is filtered
        // out.
        world.addRigidBody(floor.get(), 1, -1);
        for (int i = 0; i < kBodies; ++i) {
            btCollisionShape* shape =
                isSphere(i, withSpheres) ? static_cast<btCollisionShape*>(&sphereShape) : &boxShape;
            btVector3 inertia;
            shape->calculateLocalInertia(1.f, inertia);
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.f, nullptr, shape));
            // The body was constructed without inertia, which Bullet takes as unable to turn. The
            // mass properties must be set before the next call, which derives the world-space
            // tensor from them.
            body->setMassProps(1.f, inertia);
            body->updateInertiaTensor();
            // No linear damping; only the spin is damped.
            body->setDamping(0.f, dampingFor(0.05f, kStep));
            // A body that moves more than 0.5 in a step, 25 units a second here, is swept to keep
            // it from tunnelling. The sweep uses a sphere of 0.45, just inside the shapes' half
            // size.
            body->setCcdMotionThreshold(0.5f);
            body->setCcdSweptSphereRadius(0.45f);
            world.addRigidBody(body.get(), 1, -1);
            bodies.push_back(std::move(body));
        }
        drop();
    }

    void drop() {
        for (int i = 0; i < kBodies; ++i) {
            btRigidBody& b = *bodies[static_cast<size_t>(i)];
            const btTransform pose(btQuaternion::getIdentity(), startOf(i, !spheres));
            b.setWorldTransform(pose);
            // Bullet keeps a second pose for interpolation; setting both leaves no trace of the
            // old place.
            b.setInterpolationWorldTransform(pose);
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.activate(true);
            // Moving a body by hand leaves its broadphase box behind, so it is brought up to date
            // at once.
            world.updateSingleAabb(&b);
        }
    }
    // Zero substeps makes Bullet take one step of exactly the given length, with no time carried
    // over between calls.
    void step() { world.stepSimulation(kStep, 0, kStep); }
    bool asleep() const {
        return std::all_of(bodies.begin(), bodies.end(),
                           [](const auto& b) { return b->getActivationState() == ISLAND_SLEEPING; });
    }
};

// World is either pile type; it needs a default constructor, drop and step. Dropping the pile
// again at steps 100, 200 and so on keeps it from coming to rest, and the timer is stopped
// meanwhile so the reset is not counted.
template <typename World>
void moving(benchmark::State& state) {
    World pile;
    int steps = 0;
    for (auto _ : state) {
        if (++steps % kRedropEvery == 0) {
            state.PauseTiming();
            pile.drop();
            state.ResumeTiming();
        }
        pile.step();
    }
    state.SetItemsProcessed(state.iterations() * kBodies);
}

// Builds the all-box pile and steps it untimed until every body sleeps. If that never happens the
// run is marked as failed and the timed loop does not execute. The counter shows whether the pile
// was still asleep at the end, without which the figure would not be one for sleeping bodies.
template <typename World>
void sleeping(benchmark::State& state) {
    World pile(false);
    for (int i = 0; i < kMaxSettleSteps && !pile.asleep(); ++i) pile.step();
    if (!pile.asleep()) state.SkipWithError("the pile never went to sleep");
    for (auto _ : state) pile.step();
    state.counters["asleep_at_end"] = pile.asleep() ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * kBodies);
}

void PhysicsStep200Bodies_Moving_Engine(benchmark::State& state) {
    moving<Pile>(state);
}
void PhysicsStep200Bodies_Moving_BulletAlone(benchmark::State& state) {
    moving<BulletPile>(state);
}
void PhysicsStep200Bodies_Sleeping_Engine(benchmark::State& state) {
    sleeping<Pile>(state);
}
void PhysicsStep200Bodies_Sleeping_BulletAlone(benchmark::State& state) {
    sleeping<BulletPile>(state);
}
BENCHMARK(PhysicsStep200Bodies_Moving_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStep200Bodies_Moving_BulletAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStep200Bodies_Sleeping_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStep200Bodies_Sleeping_BulletAlone)->Unit(benchmark::kMicrosecond);

void Raycast1000IntoThePile(benchmark::State& state) {
    Pile pile;
    // 1.2 seconds of falling, so the rays meet a pile that has begun to collapse.
    pile.engine.runFrames(60, kStep);
    std::vector<engine::Vec3> origins;
    // A fixed seed gives the same rays in every run.
    uint32_t seed = 12345u;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the result lies in 0 up to but
        // not including 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // Origins spread from -8 to 8 in x and z at height 10. A ray drifts 2 units in z on its way
    // down to the floor, well within both the floor's edge and the range of 30.
    for (int i = 0; i < 1000; ++i) origins.push_back({next() * 16.f - 8.f, 10.f, next() * 16.f - 8.f});
    int hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        for (const engine::Vec3& o : origins) hits += pile.world.raycast(o, {0.f, -1.f, 0.2f}, 30.f, hit) ? 1 : 0;
    }
    // Using the count keeps the compiler from dropping the casts.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(Raycast1000IntoThePile)->Unit(benchmark::kMicrosecond);

}  // namespace
