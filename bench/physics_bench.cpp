// Physics: one fixed step of a pile of 200 dynamic bodies over a floor, and 1000 ray casts into it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/engine.h"

namespace {

constexpr int kBodies = 200;
constexpr float kStep = 0.02f;

// Boxes and spheres dropped in a loose 10 × 10 × 2 grid onto a floor.
struct Pile {
    engine::Engine engine;
    engine::PhysicsWorld world{engine};
    std::vector<engine::Rigidbody*> bodies;

    Pile() {
        engine::SceneObject& floor = engine.activeScene().createObject("Floor");
        floor.transform().setPosition({0.f, -0.5f, 0.f});
        floor.addComponent<engine::BoxCollider>().size = {60.f, 1.f, 60.f};
        for (int i = 0; i < kBodies; ++i) {
            engine::SceneObject& o = engine.activeScene().createObject("Body");
            if (i % 2)
                o.addComponent<engine::SphereCollider>().radius = 0.5f;
            else
                o.addComponent<engine::BoxCollider>();
            bodies.push_back(&o.addComponent<engine::Rigidbody>());
        }
        scatter();
    }

    void scatter() {
        for (int i = 0; i < kBodies; ++i) {
            const float x = static_cast<float>(i % 10) * 1.3f - 6.f;
            const float z = static_cast<float>((i / 10) % 10) * 1.3f - 6.f;
            const float y = 1.f + static_cast<float>(i / 100) * 1.5f + static_cast<float>(i % 7) * 0.1f;
            bodies[static_cast<size_t>(i)]->transform().setPosition({x + 0.05f * static_cast<float>(i % 3), y, z});
            bodies[static_cast<size_t>(i)]->setVelocity({});
            bodies[static_cast<size_t>(i)]->setAngularVelocity({});
            bodies[static_cast<size_t>(i)]->wakeUp();
        }
    }
};

void PhysicsStep200Bodies(benchmark::State& state) {
    Pile pile;
    int steps = 0;
    for (auto _ : state) {
        // Every two seconds the pile is dropped again, so the bodies keep falling and colliding.
        if (++steps % 100 == 0) {
            state.PauseTiming();
            pile.scatter();
            state.ResumeTiming();
        }
        pile.engine.frame(kStep);
    }
    state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(PhysicsStep200Bodies)->Unit(benchmark::kMicrosecond);

void Raycast1000IntoThePile(benchmark::State& state) {
    Pile pile;
    pile.engine.runFrames(60, kStep);
    std::vector<engine::Vec3> origins;
    uint32_t seed = 12345u;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 1000; ++i) origins.push_back({next() * 16.f - 8.f, 10.f, next() * 16.f - 8.f});
    int hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        for (const engine::Vec3& o : origins) hits += pile.world.raycast(o, {0.f, -1.f, 0.2f}, 30.f, hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(Raycast1000IntoThePile)->Unit(benchmark::kMicrosecond);

}  // namespace
