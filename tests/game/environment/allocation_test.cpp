// The sampler's frame step allocates nothing: counted through the global allocation functions of this binary.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/gerstner_waves.h"
#include "environment_test_support.h"
#include "game/environment/WaterHeight.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace game::testing {
namespace {

TEST_F(EnvironmentTest, TheSamplersFrameStepAllocatesNothing) {
    engine::MaterialPtr m = material("Water");
    m->setVector(engine::waves::kSteepness, {0.5f, 0.5f, 0.5f, 0.5f});
    m->setVector(engine::waves::kAmplitude, {0.3f, 0.2f, 0.1f, 0.1f});
    m->setVector(engine::waves::kFrequency, {1.f, 2.f, 3.f, 4.f});
    m->setVector(engine::waves::kSpeed, {1.f, 1.f, 1.f, 1.f});
    m->setVector(engine::waves::kDirectionAB, {1.f, 0.f, 0.f, 1.f});
    m->setVector(engine::waves::kDirectionCD, {0.7f, 0.7f, -0.7f, 0.7f});
    engine::SceneObject& water = object("Water");
    auto& r = renderer(water, {"Water"});
    engine::SceneObject& s = object("Sampler", {2.f, 0.f, 3.f});
    engine::SceneObject& boat = object("Boat", {}, &s);
    auto& h = s.addComponent<WaterHeight>();
    h.targetMr = &r;
    engine.frame(kDt);  // start: the material is taken

    engine::Behaviour& step = h;
    counting = true;
    for (int i = 0; i < 100; ++i) step.onFrame();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_NE(boat.transform().localPosition(), engine::Vec3{}) << "the step did its work";
}

}  // namespace
}  // namespace game::testing
