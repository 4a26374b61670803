/*
 * Checks how a Spawner activates its targets, keeps count of those still registered and reports
 * the wave's start and end. wave() builds a level root with inactive targets, and a test starts
 * the wave through a delayed call by method name, then steps frames of 0.25 s. Kills are played by
 * UnRegisterSpawnTarget(), which frees room for the next target. The two events end in probes that
 * count their calls.
 */
#include "game/level/Spawner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "level_test_support.h"

namespace {

using game::Spawner;
using level_test::field;

class SpawnerTest : public level_test::LevelTest {
protected:
    // A level root with COUNT inactive targets and a spawner whose WaveComplete and WaveStarts reach probes.
    Spawner& wave(int count, int32_t total, int32_t maxActive, int32_t delay, bool infinite = false) {
        // The root stays inactive until the spawner's fields, targets and events are filled in, so
        // it never runs half set up.
        engine::SceneObject& root = make("Level", nullptr, false);
        Spawner& s = root.addComponent<Spawner>();
        for (int i = 0; i < count; ++i) s.Targets.push_back(make("Target" + std::to_string(i), &root, false));
        s.totalspawn = total;
        s.maxActiveNpcs = maxActive;
        s.spawndelay = delay;
        s.infinitePlanes = infinite;
        completeProbe = addProbe("OnComplete");
        startsProbe = addProbe("OnStarts");
        s.WaveComplete.push_back(binding(*completeProbe));
        s.WaveStarts.push_back(binding(*startsProbe));
        root.setActive(true);
        return s;
    }
    engine::Behaviour* addProbe(const std::string& name) {
        // The name has to match the one the LevelTest constructor registers EventProbe under. The
        // casts in completions() and starts() rely on that type.
        return make(name).addComponent(*engine::Registry::global().find("LevelTestEvents"));
    }
    static engine::UiCall binding(engine::Behaviour& probe) {
        engine::UiCall c;
        c.target = probe.object();
        c.component = "LevelTestEvents";
        c.method = "Count";
        return c;
    }
    int completions() { return static_cast<level_test::EventProbe*>(completeProbe)->count; }
    int starts() { return static_cast<level_test::EventProbe*>(startsProbe)->count; }
    // Counts targets by their own active flag, whatever the root's state. A killed target still
    // counts, because unregistering does not switch it off.
    static int active(const Spawner& s) {
        return static_cast<int>(
            std::count_if(s.Targets.begin(), s.Targets.end(), [](const auto& t) { return t && t->activeSelf(); }));
    }

    engine::Behaviour* completeProbe = nullptr;
    engine::Behaviour* startsProbe = nullptr;
};

TEST_F(SpawnerTest, WaveKeepsAtMostMaxActiveAndCompletesOnce) {
    Spawner& s = wave(5, 5, 2, 1);
    s.call("SpawnTargets", 0.f);
    frames(40);  // 10 s: the register fills to 2 and stays there
    EXPECT_EQ(s.TargetsList.size(), 2u);
    EXPECT_EQ(active(s), 2);
    EXPECT_TRUE(s.Targets[0]->activeSelf());
    EXPECT_TRUE(s.Targets[1]->activeSelf());

    s.UnRegisterSpawnTarget(s.Targets[0]);
    frames(4);  // the next activation is due spawndelay (1 s) after the room opened
    EXPECT_FALSE(s.Targets[2]->activeSelf());
    frames(1);
    EXPECT_TRUE(s.Targets[2]->activeSelf());
    EXPECT_EQ(s.TargetsList.size(), 2u);

    // Twelve frames are 3 s, enough for the 1 s delay, so each target is registered before its
    // turn to be removed. Removing 1 brings in 3, removing 2 brings in 4, and removing 3 and 4
    // empties the register and completes the wave.
    for (int next = 1; next < 5; ++next) {
        s.UnRegisterSpawnTarget(s.Targets[static_cast<size_t>(next)]);
        frames(12);
        EXPECT_LE(s.TargetsList.size(), 2u);
    }
    EXPECT_EQ(active(s), 5);
    EXPECT_TRUE(s.TargetsList.empty());
    EXPECT_EQ(field<int32_t>(s, "spawnedamount"), 5);
    EXPECT_EQ(field<int32_t>(s, "killdZombies"), 5);
    EXPECT_EQ(completions(), 1);
    frames(20);
    EXPECT_EQ(completions(), 1);
}

TEST_F(SpawnerTest, UnregisteringWhatIsNotRegisteredChangesNothing) {
    Spawner& s = wave(3, 3, 3, 0);
    s.call("SpawnTargets", 0.f);
    frames(3);
    ASSERT_EQ(s.TargetsList.size(), 3u);
    engine::SceneObject& stranger = make("Stranger");
    s.UnRegisterSpawnTarget(stranger);
    s.UnRegisterSpawnTarget(nullptr);
    EXPECT_EQ(s.TargetsList.size(), 3u);
    EXPECT_EQ(field<int32_t>(s, "killdZombies"), 0);
    s.UnRegisterSpawnTarget(s.Targets[1]);
    s.UnRegisterSpawnTarget(s.Targets[1]);  // once only
    EXPECT_EQ(s.TargetsList.size(), 2u);
    // Removing the middle entry keeps the order of the others: 0, 1, 2 becomes 0, 2.
    EXPECT_EQ(s.TargetsList[0], s.Targets[0]);
    EXPECT_EQ(s.TargetsList[1], s.Targets[2]);
    EXPECT_EQ(field<int32_t>(s, "killdZombies"), 1);
}

TEST_F(SpawnerTest, EmptyingTheRegisterMidWaveDoesNotCompleteIt) {
    Spawner& s = wave(4, 4, 1, 2);
    s.call("SpawnTargets", 0.f);
    frames(1);
    // One of four targets has been spawned, so an empty register is not yet the end of the wave.
    // The next one comes after the 2 s delay, within the 3 s run below.
    s.UnRegisterSpawnTarget(s.Targets[0]);
    EXPECT_TRUE(s.TargetsList.empty());
    EXPECT_EQ(completions(), 0);
    frames(12);
    EXPECT_TRUE(s.Targets[1]->activeSelf());
}

TEST_F(SpawnerTest, EndlessWaveNeverCompletesAndStopsAtTheEndOfTargets) {
    engine::log::Capture log;
    // The total of 1 does not limit an endless wave: all three targets get their turn. Running out
    // of targets is then no error, unlike in the finite wave of the next test.
    Spawner& s = wave(3, 1, 1, 0, true);
    s.call("SpawnTargets", 0.f);
    for (int i = 0; i < 3; ++i) {
        frames(2);
        ASSERT_EQ(s.TargetsList.size(), 1u) << i;
        s.UnRegisterSpawnTarget(s.TargetsList[0]);
    }
    frames(10);
    EXPECT_EQ(active(s), 3);
    EXPECT_EQ(field<int32_t>(s, "spawnedamount"), 3);
    EXPECT_EQ(completions(), 0);
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(SpawnerTest, AWaveLongerThanItsTargetsIsLoggedAndStops) {
    engine::log::Capture log;
    // Room for 5 never holds this wave back, so it reaches index 2, the first past its two
    // targets. The single log entry over ten frames shows that it does not keep trying.
    Spawner& s = wave(2, 4, 5, 0);
    s.call("SpawnTargets", 0.f);
    frames(10);
    EXPECT_EQ(s.TargetsList.size(), 2u);
    EXPECT_EQ(log.count("Targets[2] is outside the list"), 1);
}

TEST_F(SpawnerTest, WaveStartedFiresAfterItsDelay) {
    Spawner& s = wave(1, 1, 1, 0);
    s.call("WaveStarted", 1.5f);
    // Five frames make 1.25 s and the sixth reaches exactly 1.5 s, which is when the event is due.
    frames(5);
    EXPECT_EQ(starts(), 0);
    frames(1);
    EXPECT_EQ(starts(), 1);
}

TEST_F(SpawnerTest, DeactivatingTheLevelStopsAPendingActivation) {
    Spawner& s = wave(2, 2, 2, 3);
    s.call("SpawnTargets", 2.f);
    // The level goes inactive at 0.5 s, before the call is due at 2 s. It then spends 5 s inactive
    // and 5 s active again, so a call that was merely postponed would show up in the count.
    frames(2);
    s.object().setActive(false);
    frames(20);
    s.object().setActive(true);
    frames(20);
    EXPECT_EQ(active(s), 0);
}

}  // namespace
