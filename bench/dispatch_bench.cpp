// Frame dispatch: whole engine frames of N behaviours that each override onFrame, against the reference of a
// plain loop making one virtual call per heap object doing the same work. One type, or four types scattered
// in a fixed pseudo-random order (the same order for both), with 500 and 5000 objects.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/engine.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Which of TYPES kinds object I is: a fixed scatter, so both sides see the same sequence.
int kindOf(int i, int types) {
    uint32_t x = static_cast<uint32_t>(i) * 2654435761u;
    x ^= x >> 15;
    return static_cast<int>(x % static_cast<uint32_t>(types));
}

template <int K>
struct Ticker : engine::Behaviour {
    float value = 0.f;
    void onFrame() override { value += static_cast<float>(K + 1); }
};

struct Plain {
    virtual ~Plain() = default;
    virtual void tick() = 0;
};
template <int K>
struct PlainTicker : Plain {
    float value = 0.f;
    void tick() override { value += static_cast<float>(K + 1); }
};

void EngineFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int types = static_cast<int>(state.range(1));
    engine::Engine engine;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = engine.activeScene().createObject("Ticker");
        switch (kindOf(i, types)) {
            case 0:
                o.addComponent<Ticker<0>>();
                break;
            case 1:
                o.addComponent<Ticker<1>>();
                break;
            case 2:
                o.addComponent<Ticker<2>>();
                break;
            default:
                o.addComponent<Ticker<3>>();
                break;
        }
    }
    engine.frame(kFrame);  // every behaviour starts
    for (auto _ : state) engine.frame(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}

void PlainVirtualCalls(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int types = static_cast<int>(state.range(1));
    std::vector<std::unique_ptr<Plain>> objects;
    for (int i = 0; i < count; ++i) {
        switch (kindOf(i, types)) {
            case 0:
                objects.push_back(std::make_unique<PlainTicker<0>>());
                break;
            case 1:
                objects.push_back(std::make_unique<PlainTicker<1>>());
                break;
            case 2:
                objects.push_back(std::make_unique<PlainTicker<2>>());
                break;
            default:
                objects.push_back(std::make_unique<PlainTicker<3>>());
                break;
        }
    }
    for (auto _ : state) {
        for (auto& o : objects) o->tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Both sides take the same cases: objects, types.
void cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"objects", "types"})->Args({500, 1})->Args({5000, 1})->Args({500, 4})->Args({5000, 4});
}
BENCHMARK(EngineFrame)->Apply(cases);
BENCHMARK(PlainVirtualCalls)->Apply(cases);

}  // namespace
