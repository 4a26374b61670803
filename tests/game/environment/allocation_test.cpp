// The sampler's frame step allocates nothing.
#include "engine/render/gerstner_waves.h"
#include "environment_test_support.h"
#include "game/environment/WaterHeight.h"
#include "tests/support/counting_allocator.h"

namespace game::testing {
namespace {

// Sets up a water material, a sampler and a boat beneath it, lets one engine frame do the start-up
// work, then counts allocations over 100 direct calls of the step. The boat's changed position
// shows that the step was not idle.
TEST_F(EnvironmentTest, TheSamplersFrameStepAllocatesNothing) {
    engine::MaterialPtr m = material("Water");
    // Nonzero wave values give the sampler a moving surface to work on.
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
    long allocations = 0;
    {
        // The counter covers only the loop, and its count is copied out before the checks, whose
        // own allocations must not be included.
        testsupport::AllocationCounter counter;
        for (int i = 0; i < 100; ++i) step.onFrame();
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_NE(boat.transform().localPosition(), engine::Vec3{}) << "the step did its work";
}

}  // namespace
}  // namespace game::testing
