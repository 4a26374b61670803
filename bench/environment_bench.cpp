// Environment: 1000 wave samplers riding one water surface — their frame steps alone, and a whole engine frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/gerstner_waves.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine_services.h"
#include "engine/scene/engine.h"
#include "game/environment/WaterHeight.h"
#include "game/register_game_types.h"

namespace {

// At 40 buoys to a row these fill 25 rows.
constexpr int kSamplers = 1000;
constexpr float kFrame = 1.f / 60.f;

// The engine is declared before the services because they are built on it; swapping the two would
// hand them an engine not yet constructed.
struct Harbour {
    engine::Engine engine;
    engine::EngineServices services{engine};
    // Borrowed pointers to components that live in the engine's scene, so they are good only as
    // long as the engine member is.
    std::vector<engine::Behaviour*> samplers;

    Harbour() {
        // The benchmark library may call a benchmark function several times, and each call builds
        // a Harbour, so this registration has to bear being repeated.
        game::registerGameTypes(engine::Registry::global());
        engine::MaterialPtr sea = services.render().materials().create("Sea");
        sea->setVector(engine::waves::kSteepness, {0.6f, 0.5f, 0.4f, 0.3f});
        sea->setVector(engine::waves::kAmplitude, {0.3f, 0.2f, 0.15f, 0.1f});
        sea->setVector(engine::waves::kFrequency, {0.5f, 0.8f, 1.3f, 2.1f});
        sea->setVector(engine::waves::kSpeed, {1.f, 1.2f, 0.8f, 1.5f});
        sea->setVector(engine::waves::kDirectionAB, {1.f, 0.f, 0.7f, 0.7f});
        sea->setVector(engine::waves::kDirectionCD, {-0.3f, 1.f, 0.2f, -0.9f});
        // A few unrelated properties first, as a real water material has them.
        sea->setColor("_BaseColor", {0.1f, 0.3f, 0.4f, 1.f});
        engine::SceneObject& water = engine.activeScene().createObject("Water");
        auto& surface = water.addComponent<engine::MeshRenderer>();
        surface.meshAsset.name = "plane";
        // The surface finds its material by this name, which must stay the one given to create
        // above.
        surface.materialNames.push_back({"Sea"});
        for (int i = 0; i < kSamplers; ++i) {
            engine::SceneObject& s = engine.activeScene().createObject("Buoy");
            // Buoy 85, for example, stands in column 5 of row 2, at x = 10 and z = 4.
            s.transform().setPosition({static_cast<float>(i % 40) * 2.f, 0.f, static_cast<float>(i / 40) * 2.f});
            engine.activeScene().createObject("Float", &s);
            auto& h = s.addComponent<game::WaterHeight>();
            h.targetMr = &surface;
            samplers.push_back(&h);
        }
        engine.frame(kFrame);  // every sampler takes its material
    }
};

// Calls onFrame straight on the samplers, so none of the engine's work around a frame is counted.
void BM_WaterHeightFrameSteps(benchmark::State& state) {
    Harbour harbour;
    for (auto _ : state)
        for (engine::Behaviour* s : harbour.samplers) s->onFrame();
    state.SetItemsProcessed(state.iterations() * kSamplers);
}
BENCHMARK(BM_WaterHeightFrameSteps);

// Sets the samplers against the full cost of a frame over 2001 objects: the water, the buoys and a
// child for each buoy.
void BM_EngineFrameWithWaterHeights(benchmark::State& state) {
    Harbour harbour;
    for (auto _ : state) harbour.engine.frame(kFrame);
    state.SetItemsProcessed(state.iterations() * kSamplers);
}
BENCHMARK(BM_EngineFrameWithWaterHeights);

}  // namespace
