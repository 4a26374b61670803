// The order of one frame's steps and hooks, recorded over several frames, and time scale 0 freezing time.
#include <gtest/gtest.h>

#include "scene_test_support.h"

using namespace engine;
using scenetest::SceneTestJournalBehaviour;
using Lines = std::vector<std::string>;

namespace {

TEST(FrameOrder, HooksRunInTheirStepsOverSeveralFrames) {
    scenetest::registerJournalTypes();
    scenetest::journal().clear();
    Engine engine;
    scenetest::SceneTestJournalService service;
    engine.addFrameService(service);

    SceneTestJournalBehaviour *a = nullptr, *b = nullptr, *c = nullptr;
    engine.scenes().setBuildList({"First", "Second"});
    engine.scenes().addBuilder("First", [&](Scene& s) {
        a = &s.createObject("a").addComponent<SceneTestJournalBehaviour>("A");
        b = &s.createObject("b").addComponent<SceneTestJournalBehaviour>("B");
        c = &s.createObject("c").addComponent<SceneTestJournalBehaviour>("C");
    });
    engine.scenes().addBuilder("Second",
                               [](Scene& s) { s.createObject("d").addComponent<SceneTestJournalBehaviour>("D"); });
    engine.startFirstScene();
    ASSERT_TRUE(a && b && c);
    // Not yet live while the builder ran: the hooks come when the scene goes live.
    EXPECT_EQ(scenetest::takeJournal(), (Lines{"A.onCreate", "A.onEnable", "B.onCreate", "B.onEnable", "C.onCreate",
                                               "C.onEnable", "sceneChanged"}));

    a->frameAction = [](SceneTestJournalBehaviour& self) {
        if (self.time().frameCount() == 2) self.invoke("Ping", 0.f);
    };
    // Removals are asked for in the last hook of a frame, so no later hook of the same frame depends on them.
    b->guiAction = [](SceneTestJournalBehaviour& self) {
        if (self.time().frameCount() == 2) self.engine().destroy(self.object());
    };
    c->guiAction = [](SceneTestJournalBehaviour& self) {
        if (self.time().frameCount() != 3) return;
        self.engine().destroy(self.object());
        self.engine().loadScene("Second");
    };

    // One fixed step per frame: the frame is exactly the step.
    const float dt = engine.time().fixedDeltaTime();
    const std::vector<Lines> frames = {
        // Physics comes before onStart, so nothing has a physics step in its first frame.
        {"beginFrame", "physicsStep", "physicsEvents", "A.onStart", "B.onStart", "C.onStart", "A.onFrame", "B.onFrame",
         "C.onFrame", "A.onGui", "B.onGui", "C.onGui", "endFrame", "present"},
        // A delayed call runs after every onFrame and before onGui; a removal waits for the end of the frame.
        {"beginFrame", "A.onPhysicsStep", "B.onPhysicsStep", "C.onPhysicsStep", "physicsStep", "physicsEvents",
         "A.onFrame", "B.onFrame", "C.onFrame", "A.Ping", "A.onGui", "B.onGui", "C.onGui", "B.onDisable", "B.onDestroy",
         "endFrame", "present"},
        // Removals first, then the scene change: the old scene's hooks, then the new one's.
        {"beginFrame", "A.onPhysicsStep", "C.onPhysicsStep", "physicsStep", "physicsEvents", "A.onFrame", "C.onFrame",
         "A.onGui", "C.onGui", "C.onDisable", "C.onDestroy", "A.onDisable", "A.onDestroy", "D.onCreate", "D.onEnable",
         "sceneChanged", "endFrame", "present"},
        {"beginFrame", "physicsStep", "physicsEvents", "D.onStart", "D.onFrame", "D.onGui", "endFrame", "present"},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        engine.frame(dt);
        EXPECT_EQ(scenetest::takeJournal(), frames[i]) << "frame " << i + 1;
    }
    EXPECT_EQ(engine.activeScene().name(), "Second");
    engine.removeFrameService(service);
}

TEST(FrameOrder, OnFrameFollowsCreationOrderAndLateAdditionsStartFirst) {
    scenetest::registerJournalTypes();
    scenetest::journal().clear();
    Engine engine;
    SceneObject& holder = engine.activeScene().createObject("holder");
    SceneObject& other = engine.activeScene().createObject("other");
    auto& first = other.addComponent<SceneTestJournalBehaviour>("P");
    holder.addComponent<SceneTestJournalBehaviour>("Q");
    first.frameAction = [](SceneTestJournalBehaviour& self) {
        // Added mid-walk: it gets onCreate/onEnable now, and onStart before its first onFrame next frame.
        if (self.time().frameCount() == 1) self.object().addComponent<SceneTestJournalBehaviour>("R");
    };
    scenetest::takeJournal();

    const float dt = 0.005f;  // short of a physics step in both frames
    engine.frame(dt);
    EXPECT_EQ(scenetest::takeJournal(), (Lines{"P.onStart", "Q.onStart", "P.onFrame", "R.onCreate", "R.onEnable",
                                               "Q.onFrame", "P.onGui", "Q.onGui"}));
    engine.frame(dt);
    EXPECT_EQ(scenetest::takeJournal(),
              (Lines{"R.onStart", "P.onFrame", "Q.onFrame", "R.onFrame", "P.onGui", "Q.onGui", "R.onGui"}));
}

TEST(FrameOrder, EachPhysicsStepRunsHooksThenTheWorldThenItsEvents) {
    scenetest::registerJournalTypes();
    scenetest::journal().clear();
    Engine engine;
    scenetest::SceneTestJournalService service;
    engine.addFrameService(service);
    engine.activeScene().createObject("s").addComponent<SceneTestJournalBehaviour>("S");
    engine.frame(0.f);
    scenetest::takeJournal();
    engine.frame(2 * engine.time().fixedDeltaTime());
    EXPECT_EQ(scenetest::takeJournal(),
              (Lines{"beginFrame", "S.onPhysicsStep", "physicsStep", "physicsEvents", "S.onPhysicsStep", "physicsStep",
                     "physicsEvents", "S.onFrame", "S.onGui", "endFrame", "present"}));
    engine.removeFrameService(service);
}

// Counts what moves with scaled time: physics steps, a delayed call and two routines.
class SceneTestClockProbe : public Behaviour {
public:
    int frames = 0, physicsSteps = 0, ticks = 0, waitSteps = 0, frameSteps = 0;
    std::vector<float> frameDeltas;

    void onFrame() override {
        ++frames;
        frameDeltas.push_back(time().deltaTime());
    }
    void onPhysicsStep() override {
        ++physicsSteps;
        EXPECT_EQ(time().deltaTime(), time().fixedDeltaTime());
    }
    void Tick() { ++ticks; }
    Routine everyEighth() {
        for (;;) {
            ++waitSteps;
            co_await wait(0.125f);
        }
    }
    Routine everyFrame() {
        for (;;) {
            ++frameSteps;
            co_await nextFrame();
        }
    }
    static void describe(TypeBuilder<SceneTestClockProbe>& t) { t.method("Tick", &SceneTestClockProbe::Tick); }
};

TEST(TimeScale, ZeroFreezesPhysicsDelayedCallsAndRoutinesButNotFrames) {
    Registry::global().add<SceneTestClockProbe>("SceneTestClockProbe");
    Engine engine;
    auto& probe = engine.activeScene().createObject("probe").addComponent<SceneTestClockProbe>();
    engine.frame(0.f);  // onStart, so the probe has physics steps from the next frame on
    probe.invoke("Tick", 0.25f);
    probe.startRoutine(probe.everyEighth());
    probe.startRoutine(probe.everyFrame());
    const float dt = 0.125f;  // exact in binary: the due times are hit exactly

    engine.frame(dt);
    EXPECT_EQ(probe.waitSteps, 2);
    EXPECT_EQ(probe.frameSteps, 2);
    const int stepsBefore = probe.physicsSteps;
    EXPECT_GT(stepsBefore, 0);

    engine.time().setTimeScale(0.f);
    EXPECT_EQ(engine.time().timeScale(), 0.f);       // the requested scale reads back at once
    EXPECT_EQ(engine.time().frameTimeScale(), 1.f);  // ...but this frame already ran at 1
    const double frozenAt = engine.time().time();
    probe.frameDeltas.clear();
    engine.runFrames(10, dt);

    EXPECT_EQ(probe.frames, 12);
    EXPECT_EQ(probe.frameDeltas, std::vector<float>(10, 0.f));
    EXPECT_EQ(engine.time().unscaledDeltaTime(), dt);
    EXPECT_EQ(engine.time().time(), frozenAt);
    EXPECT_EQ(probe.physicsSteps, stepsBefore);
    EXPECT_EQ(probe.ticks, 0);
    EXPECT_EQ(probe.waitSteps, 2);
    EXPECT_EQ(probe.frameSteps, 2);

    engine.time().setTimeScale(1.f);
    engine.frame(dt);
    EXPECT_EQ(probe.frameDeltas.back(), dt);
    EXPECT_GT(probe.physicsSteps, stepsBefore);
    EXPECT_EQ(probe.ticks, 1);
    EXPECT_EQ(probe.waitSteps, 3);
    EXPECT_EQ(probe.frameSteps, 3);
}

TEST(TimeScale, AChangeMadeDuringAFrameAppliesFromTheNext) {
    Registry::global().add<SceneTestClockProbe>("SceneTestClockProbe");
    scenetest::registerJournalTypes();
    Engine engine;
    auto& probe = engine.activeScene().createObject("probe").addComponent<SceneTestClockProbe>();
    auto& pauser = engine.activeScene().createObject("pauser").addComponent<SceneTestJournalBehaviour>("Pause");
    pauser.frameAction = [](SceneTestJournalBehaviour& self) {
        if (self.time().frameCount() == 2) self.time().setTimeScale(0.f);
    };
    probe.invoke("Tick", 0.25f);
    engine.frame(0.125f);
    engine.frame(0.125f);  // pauses in its onFrame; its own delayed call, due now, still runs
    EXPECT_EQ(probe.ticks, 1);
    EXPECT_EQ(probe.frameDeltas, (std::vector<float>{0.125f, 0.125f}));
    engine.frame(0.125f);
    EXPECT_EQ(probe.frameDeltas.back(), 0.f);
    EXPECT_EQ(engine.time().time(), 0.25);
    scenetest::journal().clear();
}

TEST(TimeScale, ScaleMultipliesFrameTimeAndPhysicsSteps) {
    struct Case {
        float scale;
        float dt;
        int frames;
        int physicsSteps;
    };
    // dt × scale × frames over the 0.02 s step, with fractions carried from frame to frame.
    const Case cases[] = {{1.f, 0.02f, 10, 10}, {2.f, 0.02f, 10, 20}, {0.5f, 0.02f, 10, 5}, {1.f, 0.05f, 4, 10}};
    Registry::global().add<SceneTestClockProbe>("SceneTestClockProbe");
    for (const Case& c : cases) {
        Engine engine;
        auto& probe = engine.activeScene().createObject("probe").addComponent<SceneTestClockProbe>();
        engine.frame(0.f);  // onStart, so the steps below all count
        engine.time().setTimeScale(c.scale);
        engine.runFrames(c.frames, c.dt);
        EXPECT_EQ(probe.physicsSteps, c.physicsSteps) << "scale " << c.scale << ", dt " << c.dt;
        EXPECT_FLOAT_EQ(probe.frameDeltas.back(), c.dt * c.scale);
    }
}

}  // namespace
