// Shots on the shipped FlyStrike level, counted allocation by allocation once the game is warm: aiming, firing,
// the rocket's flight under the chase camera, the impact, the blast, the kill, and after the last drone the
// level's end (the progress save, the advert) and its dialogs. No frame may allocate, whether it makes or removes
// objects or not. This binary replaces the global allocator with one that counts
// (tests/support/counting_allocator.cpp); Bullet's memory comes through it too. FP_ALLOC_BACKTRACES=N prints
// where the first N allocations of an offending frame came from.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "game/player/RPG.h"
#include "game/player/playercontroller.h"
#include "tests/content/mode_scene_support.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/temp_dir.h"

namespace {

using contenttest::lookAt;
using contenttest::ModeRun;
using contenttest::waitFor;

constexpr int32_t kFlyStrike = 1;

// Frames that allocated, with what the shot was doing then.
struct Tally {
    std::string phase = "warming up";
    bool armed = false;  // counting this frame
    int frames = 0;      // frames counted
    std::vector<std::string> offenders;
    std::optional<testsupport::AllocationCounter> counter;
    uint64_t turnover = 0;

    void around(bool starting) {
        if (starting) {
            turnover = engine::Object::turnover();
            if (armed) counter.emplace();
            return;
        }
        if (!counter) return;
        const long n = counter->count();
        counter.reset();
        ++frames;
        if (n <= 0) return;
        const bool madeOrRemoved = engine::Object::turnover() != turnover;
        if (offenders.size() < 400)
            offenders.push_back(phase + ", frame " + std::to_string(frames) + ": " + std::to_string(n) +
                                (madeOrRemoved ? " (made or removed objects)" : ""));
    }
    std::string report() const {
        std::ostringstream out;
        for (const std::string& o : offenders) out << "  " << o << "\n";
        return out.str();
    }
};

// One aimed shot at drone DRONE, until it has counted and the dust has settled.
void shootDrone(ModeRun& run, Tally& tally, int drone) {
    game::GamePlay& gp = run.controller();
    auto* input = run.host.engine().service<engine::Input>();
    auto* player = run.find("Game/Player")->getComponent<game::playercontroller>();
    auto* launcher = run.find("Game/Player/Camera/WeaponRoot/Launcher0")->getComponent<game::RPG>();
    tally.phase = "drone " + std::to_string(drone) + ": waiting for the launcher";
    ASSERT_TRUE(waitFor(run, 10.f, [&] {
        return launcher->isActiveAndEnabled() && !player->actionCamera && !player->reloading &&
               launcher->currentammo > 0;
    }));
    engine::SceneObject* body = run.find("Level00/Drone" + std::to_string(drone) + "/Body");
    ASSERT_NE(body, nullptr);
    tally.phase = "drone " + std::to_string(drone) + ": aiming";
    input->setButton("Aim", true);
    for (int f = 0; f < 60; ++f) {
        lookAt(run, body->transform().position());
        run.frames(1);
    }
    tally.phase = "drone " + std::to_string(drone) + ": firing";
    input->setButton("Fire1", true);
    run.frames(2);
    input->setButton("Fire1", false);
    input->setButton("Aim", false);
    tally.phase = "drone " + std::to_string(drone) + ": flight";
    ASSERT_TRUE(waitFor(run, 3.f, [&] { return player->actionCamera; })) << "an aimed shot";
    tally.phase = "drone " + std::to_string(drone) + ": impact and kill";
    ASSERT_TRUE(waitFor(run, 6.f, [&] { return gp.jetShot == drone; }));
    tally.phase = "drone " + std::to_string(drone) + ": after the kill";
    run.seconds(2.f);
}

// The first level of FlyStrike: three aimed shots, then the level's end and its dialogs. TALLY counts from
// shot COUNTFROM on.
void playTheFirstLevel(ModeRun& run, Tally& tally, int countFrom) {
    ASSERT_TRUE(run.click("Game/Dialogs/ObjectiveDG/Panel/StartButton"));
    for (int drone = 1; drone <= 3; ++drone) {
        tally.armed = drone >= countFrom;
        shootDrone(run, tally, drone);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    tally.phase = "the level's end and its dialogs";
    run.seconds(4.f);
    tally.armed = false;
    ASSERT_TRUE(run.find("Game/Dialogs/LevelCompleteDG")->activeInHierarchy());
}

// Warm means: the pools and buffers have seen the level twice, and this time's objects have seen one shot.
TEST(ShotAllocations, AWholeShotAllocatesNothingOnceTheGameIsWarm) {
    // The progress and the analytics go to files, as in the game, not to the in-memory stand-in for tests.
    engine::TempDir data("fp-alloc");
    app::HostOptions options;
    options.savePath = (data.path() / "progress.json").string();
    ModeRun run(options);
    Tally tally;
    run.aroundFrame = [&](bool starting) { tally.around(starting); };
    ASSERT_TRUE(run.startLevel(kFlyStrike, 0));
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        playTheFirstLevel(run, tally, 4);
        ASSERT_FALSE(HasFatalFailure());
        run.controller().Restart();
        run.frames(2);
        ASSERT_EQ(run.host.engine().activeScene().name(), game::modeSceneName(kFlyStrike));
    }
    playTheFirstLevel(run, tally, 2);
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_GT(tally.frames, 500);
    EXPECT_TRUE(tally.offenders.empty()) << "frames that allocated (phase, frame, allocations):\n" << tally.report();
    EXPECT_EQ(run.problems(), "");
}

}  // namespace
