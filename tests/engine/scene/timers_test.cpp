// Delayed calls by method name, and waiting routines.
#include <gtest/gtest.h>

#include "scene_test_support.h"

using namespace engine;

namespace {

// Checks work that a behaviour puts off: calls scheduled by method name, delayed removal, and
// coroutine routines that wait for time or for the next frame. Each test schedules something,
// advances the engine by fixed frame times and compares counters or recorded times with the
// schedule. Both fixtures register their probe type before creating the object that carries it,
// since calls and routines are looked up by name. Many tests use steps such as 0.125, which binary
// floating point holds exactly, so due times can be compared for equality.
class SceneTestTimerProbe : public Behaviour {
public:
    std::vector<double> tickTimes;
    int beeps = 0;
    std::function<void(SceneTestTimerProbe&)> onTick;

    void Tick() {
        // Recorded before the action runs, so an action that looks at the size of the list already
        // counts the present call.
        tickTimes.push_back(time().time());
        if (onTick) onTick(*this);
    }
    void Beep() { ++beeps; }
    // Exists to be refused: its parameter makes it unfit for a delayed call, which passes no
    // argument.
    void Aim(float) {}
    static void describe(TypeBuilder<SceneTestTimerProbe>& t) {
        t.method("Tick", &SceneTestTimerProbe::Tick)
            .method("Beep", &SceneTestTimerProbe::Beep)
            .method("Aim", &SceneTestTimerProbe::Aim);
    }
};

class DelayedCalls : public ::testing::Test {
protected:
    // Registered before the members below attach a probe, so the probe knows its methods.
    bool registered = (Registry::global().add<SceneTestTimerProbe>("SceneTestTimerProbe"), true);
    Engine engine;
    // Declared after engine and before probe, because each initialiser uses the member above it.
    SceneObject& object = engine.activeScene().createObject("timed");
    SceneTestTimerProbe& probe = object.addComponent<SceneTestTimerProbe>();
};

TEST_F(DelayedCalls, RunWhenTheirScaledTimeComes) {
    probe.invoke("Tick", 0.5f);
    EXPECT_TRUE(probe.isInvoking("Tick"));
    EXPECT_TRUE(probe.isInvoking());
    EXPECT_FALSE(probe.isInvoking("Beep"));
    // Three frames reach 0.375, short of the 0.5 asked for; the fourth lands on 0.5 exactly and
    // the call runs in that frame.
    engine.runFrames(3, 0.125f);
    EXPECT_TRUE(probe.tickTimes.empty());
    engine.frame(0.125f);
    EXPECT_EQ(probe.tickTimes, std::vector<double>{0.5});
    EXPECT_FALSE(probe.isInvoking());
    // One more second passes without a second tick, so a plain invoke is spent after one call.
    engine.runFrames(8, 0.125f);
    EXPECT_EQ(probe.tickTimes.size(), 1u);
}

TEST_F(DelayedCalls, RepeatingKeepsItsScheduleWithoutDrift) {
    // The interval is no multiple of the frame time: re-arming from "now" would fall behind by a part
    // of a frame at every call.
    probe.invokeRepeating("Tick", 0.25f, 0.25f);
    // About 10 seconds at one call per 0.25 gives the 40 calls expected below.
    engine.runFrames(100, 0.1f);
    ASSERT_EQ(probe.tickTimes.size(), 40u);
    for (size_t k = 0; k < probe.tickTimes.size(); ++k) {
        // The k-th due time is counted from the start, not from the previous call. The first is
        // due at 0.25 and runs in the frame at about 0.3; the third is due at 0.75 and runs at
        // about 0.8. No call may be early, or late by a whole frame.
        const double due = 0.25 * static_cast<double>(k + 1);
        EXPECT_GE(probe.tickTimes[k], due) << "call " << k;
        EXPECT_LT(probe.tickTimes[k], due + 0.1) << "call " << k;
    }
    EXPECT_TRUE(probe.isInvoking("Tick"));
}

TEST_F(DelayedCalls, AnIntervalShorterThanTheFrameCatchesUp) {
    probe.invokeRepeating("Tick", 0.01f, 0.01f);
    // Five calls fall due in each 0.05 frame, so ten frames give 50. Neither number is exact in
    // binary, so a call on the boundary may land on either side, hence the tolerance of one.
    engine.runFrames(10, 0.05f);
    EXPECT_NEAR(static_cast<double>(probe.tickTimes.size()), 50.0, 1.0);
}

TEST_F(DelayedCalls, CancelStopsRepeatingAndPendingCalls) {
    probe.invokeRepeating("Tick", 0.f, 0.25f);
    // Due at 1, so still pending when the cancel comes at 0.5; the 16 frames afterwards go well
    // past it.
    probe.invoke("Beep", 1.f);
    engine.runFrames(4, 0.125f);
    EXPECT_EQ(probe.tickTimes, (std::vector<double>{0.125, 0.25, 0.5}));  // the first was due at 0
    // Without a name this drops the repeating Tick as well as the waiting Beep.
    probe.cancelDelayedCalls();
    EXPECT_FALSE(probe.isInvoking());
    engine.runFrames(16, 0.125f);
    EXPECT_EQ(probe.tickTimes.size(), 3u);
    EXPECT_EQ(probe.beeps, 0);
    // Calls made after a cancel run again.
    probe.invoke("Beep", 0.f);
    engine.frame(0.125f);
    EXPECT_EQ(probe.beeps, 1);
}

TEST_F(DelayedCalls, ACallCanCancelItsOwnRepetition) {
    // The cancel happens while the engine is in the middle of running this very call, so it must
    // not be re-armed afterwards. Without it, ten frames would give ten ticks instead of three.
    probe.onTick = [](SceneTestTimerProbe& self) {
        if (self.tickTimes.size() == 3) self.cancelDelayedCalls();
    };
    probe.invokeRepeating("Tick", 0.125f, 0.125f);
    engine.runFrames(10, 0.125f);
    EXPECT_EQ(probe.tickTimes.size(), 3u);
}

TEST_F(DelayedCalls, BadRequestsAreLoggedAtOnceAndScheduleNothing) {
    struct Case {
        const char* method;
        float interval;
        const char* logged;
    };
    // Each row has one thing wrong: an unknown name, a method with a parameter, or a valid method
    // with a bad interval. That is why exactly one error is expected, carrying the matching text.
    const Case cases[] = {
        {"Missing", 0.f, "no method Missing"},
        {"Aim", 0.f, "takes an argument"},
        {"Tick", -1.f, "negative interval"},
    };
    for (const Case& c : cases) {
        log::Capture capture;
        probe.invokeRepeating(c.method, 0.f, c.interval);
        EXPECT_EQ(capture.errors(), 1) << c.method;
        EXPECT_EQ(capture.count(c.logged), 1) << c.method;
        EXPECT_FALSE(probe.isInvoking()) << c.method;
    }
    // Each request had a delay of zero, so anything scheduled in spite of the error would run in
    // this frame.
    engine.frame(0.1f);
    EXPECT_TRUE(probe.tickTimes.empty());
}

TEST_F(DelayedCalls, KeepRunningWhileInactiveAndDieWithTheBehaviour) {
    SceneObject& other = engine.activeScene().createObject("other");
    auto& doomed = other.addComponent<SceneTestTimerProbe>();
    probe.invoke("Beep", 0.25f);
    doomed.invokeRepeating("Beep", 0.f, 0.125f);
    object.setActive(false);
    engine.frame(0.125f);
    EXPECT_EQ(doomed.beeps, 2);  // due at 0 and, re-armed, at 0.125: a repeat catches up within the frame
    // Removes the behaviour but leaves its object, which is why other can still be asked for its
    // behaviours below. The reference doomed must not be used once frames have run.
    engine.destroy(doomed);
    engine.runFrames(4, 0.125f);
    EXPECT_EQ(probe.beeps, 1);  // ran although its object is inactive
    EXPECT_EQ(other.behaviours().size(), 0u);
}

TEST_F(DelayedCalls, DelayedRemovalWaitsForScaledTime) {
    SceneObject& target = engine.activeScene().createObject("target");
    Ref<SceneObject> handle(target);
    engine.destroy(target, 0.5f);
    engine.runFrames(3, 0.125f);
    EXPECT_TRUE(handle);
    // At this point 0.375 of the 0.5 has passed. Five frames at scale zero add nothing, and one
    // more at normal scale completes the delay.
    engine.time().setTimeScale(0.f);
    engine.runFrames(5, 0.125f);
    EXPECT_TRUE(handle);
    engine.time().setTimeScale(1.f);
    engine.frame(0.125f);
    EXPECT_FALSE(handle);
}

// ---- Routines ----

class SceneTestRoutineProbe : public Behaviour {
public:
    // Raised between waits, so its value tells how far a routine got before it ended.
    int steps = 0;
    int32_t counted = 0;

    // Has no end of its own: it runs until it is stopped, its object is deactivated or its
    // behaviour is destroyed.
    Routine Count() {
        for (;;) {
            ++steps;
            co_await wait(0.125f);
        }
    }
    // The first increment happens at the start, before any frame. With n = 3, two frames bring the
    // count to 3 and a third resumes the loop, finds the condition false and ends the routine.
    Routine CountTo(int32_t n) {
        while (counted < n) {
            ++counted;
            co_await nextFrame();
        }
    }
    Routine SwitchOwnObjectOff() {
        ++steps;
        co_await wait(0.125f);
        object().setActive(false);
        ++steps;  // the rest of this step still runs; the next wait is where it ends
        co_await wait(0.125f);
        ++steps;
    }
    Routine StopSelf() {
        ++steps;
        co_await nextFrame();
        // Stopping itself doesn't cut off the step in progress: the increment below still runs,
        // and the routine ends at the following wait with two steps taken.
        stopRoutine("StopSelf");
        ++steps;
        co_await nextFrame();
        ++steps;
    }
    Routine Finish() {
        ++steps;
        co_await wait(0.125f);
        ++steps;
    }
    // Left empty by the tests, so that ReadGone has a handle without a target.
    Ref<SceneObject> gone;
    Routine ReadGone() {
        ++steps;
        co_await nextFrame();
        if (gone->name().empty()) ++steps;  // throws: the routine ends there
        ++steps;
    }
    Routine Spawner() {
        co_await nextFrame();
        // Finish adds two steps and this routine adds one, which makes the total of 3 expected for
        // Spawner.
        startRoutine("Finish");  // a routine starting another from inside
        co_await wait(0.125f);
        ++steps;
    }
    static void describe(TypeBuilder<SceneTestRoutineProbe>& t) {
        t.method("Count", &SceneTestRoutineProbe::Count)
            .method("CountTo", &SceneTestRoutineProbe::CountTo)
            .method("SwitchOwnObjectOff", &SceneTestRoutineProbe::SwitchOwnObjectOff)
            .method("StopSelf", &SceneTestRoutineProbe::StopSelf)
            .method("Finish", &SceneTestRoutineProbe::Finish)
            .method("Spawner", &SceneTestRoutineProbe::Spawner)
            .method("ReadGone", &SceneTestRoutineProbe::ReadGone);
    }
};

class Routines : public ::testing::Test {
protected:
    bool registered = (Registry::global().add<SceneTestRoutineProbe>("SceneTestRoutineProbe"), true);
    Engine engine;
    SceneObject& object = engine.activeScene().createObject("runner");
    SceneTestRoutineProbe& probe = object.addComponent<SceneTestRoutineProbe>();
};

TEST_F(Routines, RunToTheFirstWaitThenResumeWithScaledTime) {
    // Takes the routine object directly instead of a name. It runs up to its first wait within
    // this call, so steps is 1 before any frame.
    probe.startRoutine(probe.Count());
    EXPECT_EQ(probe.steps, 1);
    EXPECT_EQ(probe.routineCount(), 1u);
    engine.frame(0.0625f);
    EXPECT_EQ(probe.steps, 1);
    engine.frame(0.0625f);
    EXPECT_EQ(probe.steps, 2);
    // Another 0.25 of scaled time holds two waits of 0.125, taking steps from 2 to 4.
    engine.runFrames(4, 0.0625f);
    EXPECT_EQ(probe.steps, 4);
}

TEST_F(Routines, StartedByNameWithAnArgumentAndFinishing) {
    // A non-zero id means the routine started; zero is the answer for a failed start.
    EXPECT_NE(probe.startRoutine("CountTo", Value{int32_t{3}}), 0u);
    EXPECT_EQ(probe.counted, 1);
    engine.runFrames(5, 0.01f);
    EXPECT_EQ(probe.counted, 3);
    EXPECT_EQ(probe.routineCount(), 0u);

    log::Capture capture;
    EXPECT_EQ(probe.startRoutine("NoSuchRoutine"), 0u);
    EXPECT_EQ(capture.errors(), 1);
}

TEST_F(Routines, StopForGoodWhenTheObjectIsDeactivated) {
    probe.startRoutine("Count");
    // A target of 100 is far beyond the frames run here, so a steady count means the routine was
    // stopped and not that it finished.
    probe.startRoutine("CountTo", Value{int32_t{100}});
    engine.frame(0.125f);
    const int steps = probe.steps, counted = probe.counted;
    object.setActive(false);
    // The routines are gone as soon as the object is switched off, with no frame in between.
    EXPECT_EQ(probe.routineCount(), 0u);
    engine.runFrames(4, 0.125f);
    object.setActive(true);
    // Switching the object on again doesn't bring them back; both counters must stay where they
    // were.
    engine.runFrames(4, 0.125f);
    EXPECT_EQ(probe.steps, steps);
    EXPECT_EQ(probe.counted, counted);

    log::Capture capture;
    object.setActive(false);
    EXPECT_EQ(probe.startRoutine("Count"), 0u);  // no routine on an inactive object
    EXPECT_EQ(capture.errors(), 1);
}

TEST_F(Routines, StopsWhenAParentIsDeactivated) {
    SceneObject& parent = engine.activeScene().createObject("parent");
    object.setParent(&parent);
    probe.startRoutine("Count");
    parent.setActive(false);
    // Off and on again without a frame between: the routine must end at the deactivation itself,
    // since a check made at the next frame would find the object active.
    parent.setActive(true);
    engine.runFrames(4, 0.125f);
    EXPECT_EQ(probe.steps, 1);
}

TEST_F(Routines, EndingThemselvesDoesNotCrash) {
    struct Case {
        const char* routine;
        int steps;  // the steps taken before it ended
    };
    const Case cases[] = {{"SwitchOwnObjectOff", 2}, {"StopSelf", 2}, {"Finish", 2}, {"Spawner", 3}};
    for (const Case& c : cases) {
        // A new engine and probe for each case, so steps starts from zero. The type is already
        // known from the fixture's registration.
        Engine e;
        auto& p = e.activeScene().createObject("runner").addComponent<SceneTestRoutineProbe>();
        EXPECT_NE(p.startRoutine(c.routine), 0u) << c.routine;
        e.runFrames(8, 0.125f);
        EXPECT_EQ(p.steps, c.steps) << c.routine;
        EXPECT_EQ(p.routineCount(), 0u) << c.routine;
    }
}

TEST_F(Routines, AnEmptyHandleInARoutineEndsItWithALog) {
    log::Capture capture;
    probe.startRoutine("ReadGone");
    // The first frame resumes the routine and the throw ends it there, so steps stays at 1 from
    // before the wait.
    engine.runFrames(3, 0.125f);
    EXPECT_EQ(probe.steps, 1);
    EXPECT_EQ(probe.routineCount(), 0u);
    EXPECT_EQ(capture.count("routine of runner stopped"), 1);
    engine.frame(0.125f);  // and the engine runs on
}

TEST_F(Routines, EndWithTheirBehaviourOrOnStop) {
    probe.startRoutine("Count");
    const RoutineId finishing = probe.startRoutine("Finish");
    // The id picks one of the two routines, so Count is still running afterwards; it is then
    // stopped by name.
    probe.stopRoutine(finishing);
    EXPECT_EQ(probe.routineCount(), 1u);
    probe.stopRoutine("Count");
    EXPECT_EQ(probe.routineCount(), 0u);

    probe.startRoutine("Count");
    Ref<SceneTestRoutineProbe> handle(probe);
    // The routine is still waiting when its behaviour is destroyed. From here the test looks at
    // the handle alone, as probe no longer refers to a living object once the frames have run.
    engine.destroy(probe);
    engine.runFrames(4, 0.125f);
    EXPECT_FALSE(handle);  // the routine's frame went with it (the sanitizer build checks for leaks)
}

}  // namespace
