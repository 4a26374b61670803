// The hook lists and the active-and-enabled flag the frame loop reads: kept right through every change of
// activity, removals in the middle of a pass, and behaviours that override some hooks only.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/hook_profiler.h"

namespace {

struct Counting : engine::Behaviour {
    int frames = 0, guis = 0;
    std::function<void(Counting&)> onEach;
    void onFrame() override {
        ++frames;
        if (onEach) onEach(*this);
    }
    void onGui() override { ++guis; }
};

struct GuiOnly : engine::Behaviour {
    int guis = 0;
    void onGui() override { ++guis; }
};

// After any change of activity, what the frame loop reads must be what the definition says.
void expectFlagsMatch(const std::vector<engine::Behaviour*>& all, const std::string& after) {
    for (engine::Behaviour* b : all)
        EXPECT_EQ(b->isActiveAndEnabled(), b->enabled() && b->object().activeInHierarchy())
            << "on " << b->object().path() << " after " << after;
}

TEST(Dispatch, ActiveAndEnabledFollowsEveryChangeOfObjectsParentsAndFlags) {
    engine::Engine engine;
    engine::Scene& scene = engine.activeScene();
    engine::SceneObject& root = scene.createObject("Root");
    engine::SceneObject& mid = scene.createObject("Mid", &root);
    engine::SceneObject& leaf = scene.createObject("Leaf", &mid);
    engine::SceneObject& other = scene.createObject("Other");
    std::vector<engine::SceneObject*> objects = {&root, &mid, &leaf, &other};
    std::vector<engine::Behaviour*> all;
    for (engine::SceneObject* o : objects) {
        all.push_back(&o->addComponent<Counting>());
        all.push_back(&o->addComponent<GuiOnly>());
    }
    // A behaviour that switches its neighbour off and on from inside its own hook.
    static_cast<Counting*>(all[0])->onEach = [&](Counting&) { all[1]->setEnabled(!all[1]->enabled()); };
    expectFlagsMatch(all, "creation");

    uint32_t seed = 7;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 300; ++step) {
        std::string what;
        switch (next(4)) {
            case 0: {
                engine::SceneObject* o = objects[next(4)];
                o->setActive(!o->activeSelf());
                what = "setActive on " + o->name();
                break;
            }
            case 1: {
                engine::Behaviour* b = all[next(static_cast<uint32_t>(all.size()))];
                b->setEnabled(!b->enabled());
                what = "setEnabled on " + b->object().name();
                break;
            }
            case 2: {
                // Leaf moves between Mid and Other; Mid never goes under its own child.
                leaf.setParent(leaf.parent() == &mid ? &other : &mid, next(2) == 0);
                what = "setParent of Leaf";
                break;
            }
            default:
                engine.frame(1.f / 60.f);
                what = "a frame";
                break;
        }
        expectFlagsMatch(all, what);
        if (HasFailure()) return;
    }
}

TEST(Dispatch, HooksRunForLiveBehavioursOnlyWhileOthersComeAndGoMidPass) {
    engine::Engine engine;
    engine::Scene& scene = engine.activeScene();
    std::vector<Counting*> row;
    for (int i = 0; i < 6; ++i) row.push_back(&scene.createObject("B" + std::to_string(i)).addComponent<Counting>());
    auto& guiOnly = scene.createObject("Gui").addComponent<GuiOnly>();
    engine.frame(0.1f);
    for (Counting* c : row) ASSERT_EQ(c->frames, 1);

    // B0 removes B3 and adds a new behaviour while the pass is under way; B1 turns B2 off.
    Counting* late = nullptr;
    row[0]->onEach = [&](Counting&) {
        if (late) return;
        engine.destroy(row[3]->object());
        late = &scene.createObject("Late").addComponent<Counting>();
    };
    row[1]->onEach = [&](Counting&) { row[2]->setEnabled(false); };
    // B3 is freed at the end of this frame; B5, later in the pass, notes what it counted.
    int removedFrames = -1;
    row[5]->onEach = [&](Counting&) { removedFrames = row[3]->frames; };
    const engine::Ref<Counting> gone(row[3]);
    engine.frame(0.1f);
    row[5]->onEach = {};
    EXPECT_FALSE(gone) << "removed at the end of the frame";
    EXPECT_EQ(row[0]->frames, 2);
    EXPECT_EQ(row[2]->frames, 1) << "turned off before its turn in the pass";
    EXPECT_EQ(removedFrames, 2) << "a removal waits for the end of the frame";
    EXPECT_EQ(late->frames, 0) << "an addition waits for the next pass";
    engine.frame(0.1f);
    EXPECT_EQ(row[4]->frames, 3);
    EXPECT_EQ(late->frames, 1);
    EXPECT_EQ(row[5]->guis, 3);
    EXPECT_EQ(guiOnly.guis, 3) << "a behaviour with the base onFrame still gets onGui";

    // Many removals at once, then the survivors keep their order and their hooks.
    std::vector<std::string> order;
    row[0]->onEach = nullptr;
    for (int i = 0; i < 6; ++i)
        if (i != 3 && i % 2 == 0) engine.destroy(row[static_cast<size_t>(i)]->object());
    for (int i : {1, 5})
        row[static_cast<size_t>(i)]->onEach = [&order, i](Counting&) { order.push_back("B" + std::to_string(i)); };
    late->onEach = [&order](Counting&) { order.push_back("Late"); };
    engine.frame(0.1f);
    engine.frame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"B1", "B5", "Late", "B1", "B5", "Late"}));
}

// A clock the slow behaviour moves on: the test times nothing real.
int64_t fakeNow = 0;
int64_t fakeClock() {
    return fakeNow;
}

struct Slow : engine::Behaviour {
    void onFrame() override { fakeNow += 3'000'000; }
};
struct Quick : engine::Behaviour {
    void onFrame() override { fakeNow += 10'000; }
    void onGui() override { fakeNow += 1'000; }
};

TEST(Dispatch, TheProfilerNamesTheSlowestHookByTypeAndObjectOnceASecond) {
    engine::Registry::global().add<Slow>("DispatchTestSlow");
    engine::Registry::global().add<Quick>("DispatchTestQuick");
    engine::Engine engine;
    engine::SceneObject& crowd = engine.activeScene().createObject("Crowd");
    for (int i = 0; i < 3; ++i)
        engine.activeScene().createObject("Q" + std::to_string(i), &crowd).addComponent<Quick>();
    engine.activeScene().createObject("Culprit", &crowd).addComponent<Slow>();
    EXPECT_EQ(engine.profiler(), nullptr);
    fakeNow = 0;
    engine.setProfiling(true, &fakeClock);
    ASSERT_NE(engine.profiler(), nullptr);

    engine::log::Capture log;
    engine.frame(1.f / 60.f);  // onStart, then the first frame
    const auto lines = engine.profiler()->slowest();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].type, "DispatchTestSlow");
    EXPECT_EQ(lines[0].hook, "onFrame");
    EXPECT_EQ(lines[0].calls, 1u);
    EXPECT_EQ(lines[0].worstObject, "Crowd/Culprit");
    EXPECT_EQ(lines[1].type, "DispatchTestQuick");
    EXPECT_EQ(lines[1].calls, 3u);
    EXPECT_EQ(log.count("profile:"), 0) << "nothing is logged before a second has passed";

    for (int i = 0; i < 400 && log.count("profile:") == 0; ++i) engine.frame(1.f / 60.f);
    EXPECT_GE(log.count("DispatchTestSlow.onFrame"), 1);
    EXPECT_GE(log.count("on Crowd/Culprit"), 1);

    engine.setProfiling(false);
    EXPECT_EQ(engine.profiler(), nullptr);
    const int64_t before = fakeNow;
    engine.frame(1.f / 60.f);
    EXPECT_GT(fakeNow, before) << "hooks still run with the profiler off";
}

}  // namespace
