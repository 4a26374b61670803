// The launcher: firing, the reload and its timing, the empty reserve, aiming, and the view modes.
#include "player_test_support.h"

namespace playertest {
namespace {

class LauncherTest : public PlayerTest {
protected:
    /// Frames until the selector has taken the launcher out and its ready clip has played.
    void takeOut(Rig& rig) {
        // A failed ASSERT in here only leaves this helper. The calling test goes on, so later
        // failures may have their cause here.
        seconds(1.f);
        ASSERT_TRUE(rig.launcherObject->activeInHierarchy());
        ASSERT_FALSE(rig.clips->isPlaying());
    }
    // The button is down for a single frame. Its release is seen by the launcher in the next frame
    // that a test runs.
    void shoot() {
        input().setButton("Fire1", true);
        frames(1);
        input().setButton("Fire1", false);
    }
    bool reloading(Rig& rig) { return field<bool>(*rig.launcher, "isreloading"); }

    /// One loaded rocket with doReloading; the chase camera stays on for CHASEFOR seconds after the shot (0: off).
    void checkReloadAfterShot(float chaseFor) {
        // The reload's milestones are fractions of this time: the rocket model returns at 0.2 w
        // and the reload is over at 0.6 w.
        constexpr float w = 1.f;
        Rig rig = buildRig(true, [](Rig& r) {
            r.launcher->currentammo = 1;
            r.launcher->doReloading = true;
            r.launcher->timeToActiveRocket = w;
        });
        takeOut(rig);
        shoot();
        const double shot = now();
        ASSERT_EQ(rig.launcher->currentammo, 0);
        ASSERT_EQ(count("Projectile"), 1);
        ASSERT_TRUE(rig.clips->isPlaying("Fire"));
        EXPECT_FALSE(rig.rocketModel->activeSelf()) << "the tube is empty after the shot";
        // The chase camera goes on after the shot, so it can delay the reload but not the shot
        // itself.
        if (chaseFor > 0.f) rig.controller->actionCamera = true;

        // The reload is refused while the fire clip plays (and while the chase camera runs), then taken at once.
        bool blockedBefore = true;
        // A negative time means not seen yet. The search stops after 200 frames, which is 4 s, so
        // a reload that does not start fails the ASSERT below.
        double started = -1.0;
        for (int i = 0; i < 200 && started < 0.0; ++i) {
            if (now() - shot >= chaseFor - 1e-6) rig.controller->actionCamera = false;
            // The flag is copied before the frame runs, so it is the state the launcher had to
            // work with in that frame.
            const bool chaseThisFrame = rig.controller->actionCamera;
            frames(1);
            // The reload has to start in the first frame with neither obstacle. That is why this
            // frame must be free while the one before it, kept in blockedBefore, was still
            // blocked.
            const bool blocked = rig.clips->isPlaying("Fire") || chaseThisFrame;
            if (reloading(rig)) {
                started = now();
                EXPECT_FALSE(blocked) << "started while the fire clip played or the chase camera ran";
                EXPECT_TRUE(blockedBefore) << "it should have started a frame earlier";
            }
            blockedBefore = blocked;
        }
        ASSERT_GT(started, 0.0);
        // The later of the two obstacles sets the earliest start: 0.5 s for the fire clip alone,
        // 1.2 s when the chase camera runs that long.
        EXPECT_GE(started - shot, std::max(0.5f, chaseFor) - 1e-4);

        input().setButton("Fire1", true);  // held from now on: the first possible shot goes at once
        double shown = -1.0, fired = -1.0;
        for (int i = 0; i < 200 && fired < 0.0; ++i) {
            frames(1);
            if (shown < 0.0 && rig.rocketModel->activeSelf()) shown = now();
            // The first rocket is still in the scene, so a count of 2 marks the second shot.
            if (count("Projectile") == 2) fired = now();
        }
        input().setButton("Fire1", false);
        ASSERT_GT(shown, 0.0);
        ASSERT_GT(fired, 0.0);
        EXPECT_GE(shown - started, 0.2 * w - 1e-4);
        // The model may appear up to one frame after 0.2 s. The shot below is allowed two frames
        // after 0.6 s.
        EXPECT_LT(shown - started, 0.2 * w + kDt + 1e-4);
        EXPECT_GE(fired - started, 0.6 * w - 1e-4) << "no firing before the reload is over";
        EXPECT_LT(fired - started, 0.6 * w + 2 * kDt + 1e-4);
    }
};

TEST_F(LauncherTest, WithOneLoadedTheReloadStartsTheFirstFrameTheFireClipHasStopped) {
    checkReloadAfterShot(0.f);
}

TEST_F(LauncherTest, TheReloadAlsoWaitsForTheChaseCameraToGoOff) {
    // 1.2 s outlasts the 0.5 s fire clip, so the camera is the last obstacle to go and decides
    // when the reload starts.
    checkReloadAfterShot(1.2f);
}

// A ladder puts the launcher away, and its reload routine stops with it; taken out again, the reload carries on
// (or starts over when no rocket was loaded yet) and the launcher fires again.
TEST_F(LauncherTest, AReloadCutShortByALadderFinishesWhenTheLauncherIsBack) {
    struct Case {
        const char* name;
        float putAwayAfter;  // seconds into the 1 s reload: it loads at 0.2 s and ends at 0.6 s
    };
    // With loading at 0.2 s and the end at 0.6 s, 0.1 s interrupts the reload before anything was
    // loaded and 0.4 s between the two.
    for (const Case c : {Case{"before the rockets went in", 0.1f}, Case{"after the rockets went in", 0.4f}}) {
        SCOPED_TRACE(c.name);
        Rig rig = buildRig(true, [](Rig& r) {
            r.launcher->currentammo = 1;
            r.launcher->doReloading = true;
            r.launcher->timeToActiveRocket = 1.f;
        });
        takeOut(rig);
        shoot();
        for (int i = 0; i < 100 && !reloading(rig); ++i) frames(1);
        ASSERT_TRUE(reloading(rig));
        seconds(c.putAwayAfter);

        // What a ladder has the weapon selector do: put the weapon away, then take it out again.
        rig.selector->startRoutine("hidecurrentWeapon", 0);
        seconds(0.3f);
        ASSERT_FALSE(rig.launcherObject->activeInHierarchy());
        rig.selector->startRoutine("unhidecurrentWeapon", 0);
        seconds(0.3f);
        ASSERT_TRUE(rig.launcherObject->activeInHierarchy());

        // A reload that starts over needs 0.6 s, so one second is enough for both cases.
        seconds(1.f);
        EXPECT_FALSE(reloading(rig));
        EXPECT_EQ(rig.launcher->currentammo, 1) << "the clip is the one rocket loaded at the start";
        // The reserve starts at 200. Loading again after the rocket had already gone in would
        // leave 198.
        EXPECT_EQ(rig.launcher->ammo, 199) << "one clip taken from the reserve, not two";
        EXPECT_TRUE(rig.controller->canclimb);
        shoot();
        EXPECT_EQ(count("Projectile"), 2) << "the launcher fires again";
        EXPECT_EQ(rig.launcher->currentammo, 0);
        engine.destroy(*rig.player);
        // Both cases share one scene. Rockets left over from the first would spoil the count of 2
        // that the second expects, so everything is destroyed and a frame is run before the next
        // rig is built.
        for (engine::SceneObject* o : engine.activeScene().roots()) engine.destroy(*o);
        frames(1);
    }
}

TEST_F(LauncherTest, TheReserveEmptiesWhenTheLastReserveRocketIsLoadedAndRocketsEndedFollows4sLater) {
    Rig rig = buildRig(true, [](Rig& r) {
        r.launcher->currentammo = 1;
        r.launcher->doReloading = true;
        r.launcher->timeToActiveRocket = 0.5f;
    });
    // The last argument is the level's rocket allowance. It replaces the launcher's own reserve,
    // as the check after takeOut() shows.
    Level level = buildLevel(rig.player, rig.launcher, 1);
    takeOut(rig);
    ASSERT_EQ(rig.launcher->ammo, 1) << "the level's allowance";
    shoot();
    EXPECT_EQ(rig.launcher->ammo, 1) << "firing takes from the loaded rockets, not the reserve";

    double emptied = -1.0;
    for (int i = 0; i < 100 && emptied < 0.0; ++i) {
        // Checked before every frame for as long as the reserve is not yet seen empty, so a
        // request made too early is caught.
        EXPECT_FALSE(level.game->isInvoking("RocketsEndedsFailed")) << "asked before the reserve ran out";
        frames(1);
        if (rig.launcher->ammo == 0) emptied = now();
    }
    ASSERT_GT(emptied, 0.0);
    EXPECT_EQ(rig.launcher->currentammo, 1) << "the last reserve rocket is loaded";
    // One more frame is allowed, because the frame that empties the reserve need not be the one
    // that notices it.
    frames(1);
    EXPECT_TRUE(level.game->isInvoking("RocketsEndedsFailed"));

    // Asked every frame, one end stays pending: the queue does not grow.
    seconds(1.f);
    // The launcher keeps asking in every frame, so repeated scheduling would make the queue grow
    // during these 2 s. Only about 3 s have passed by the end of them, so the 4 s timer is still
    // waiting.
    const size_t pending = engine.timers().size();
    seconds(2.f);
    EXPECT_EQ(engine.timers().size(), pending);

    double ended = -1.0;
    for (int i = 0; i < 100 && ended < 0.0; ++i) {
        frames(1);
        if (level.timeOver->activeSelf()) ended = now();
    }
    ASSERT_GT(ended, 0.0);
    // Accepts about 4.00 to 4.04 s, which leaves room for the frame in which the launcher asks and
    // the one in which the timer fires.
    EXPECT_NEAR(ended - emptied, 4.0 + kDt, kDt + 1e-3);
    EXPECT_EQ(level.timeOverTitle->text, "Rockets Ended");
    EXPECT_EQ(engine.time().timeScale(), 0.f);
}

TEST_F(LauncherTest, TheReloadLoadsAFullClipOrWhatTheReserveHolds) {
    struct Case {
        int32_t clip, loaded, reserve;
        int32_t wantLoaded, wantReserve;
    };
    // With a clip of 20, 5 loaded and 200 in reserve, a full 20 is taken and the 5 are lost,
    // leaving 20 and 180. With 15 loaded and 7 in reserve, the 7 replace the 15, so a reload can
    // leave fewer rockets than before.
    const Case cases[] = {
        {20, 0, 200, 20, 180},  {20, 5, 200, 20, 180},  // loaded rockets are not returned
        {20, 0, 7, 7, 0},       {20, 15, 7, 7, 0},     {20, 0, 0, 0, 0},
        {20, -5, 200, 25, 180}, {20, -5, 10, 25, 0},  // the lower bound goes first
        {1, 0, 999, 1, 998},                          // an unlimited allowance is a reserve like any other
    };
    Rig rig = buildRig();
    takeOut(rig);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.clip << " clip, " << c.loaded << " loaded, " << c.reserve << " in reserve");
        rig.launcher->clipSize = c.clip;
        rig.launcher->currentammo = c.loaded;
        rig.launcher->ammo = c.reserve;
        // The flag is set by hand so that each direct call to reload() starts from the same state,
        // whatever the previous case left behind.
        field<bool>(*rig.launcher, "canreload") = true;
        rig.launcher->reload();
        ASSERT_TRUE(reloading(rig));
        seconds(1.f);
        ASSERT_FALSE(reloading(rig));
        EXPECT_EQ(rig.launcher->currentammo, c.wantLoaded);
        EXPECT_EQ(rig.launcher->ammo, c.wantReserve);
        EXPECT_EQ(rig.selector->WeaponsAmmo.at(0), c.wantReserve) << "the selector's reserve follows";
    }
}

TEST_F(LauncherTest, WithNothingLeftHoldingFireStartsTheEmptySoundWheneverTheSourceIsQuiet) {
    Rig rig = buildRig(true, [](Rig& r) {
        r.launcher->currentammo = 0;
        r.launcher->ammo = 0;
    });
    takeOut(rig);
    ASSERT_FALSE(rig.sound1->isPlaying());
    input().setButton("Fire1", true);
    // The source is checked in each of 50 frames, one second in all: as soon as the sound ends it
    // must be playing again within the same frame.
    for (int i = 0; i < 50; ++i) {
        frames(1);
        ASSERT_TRUE(rig.sound1->isPlaying()) << "frame " << i;
    }
    EXPECT_EQ(count("Projectile"), 0) << "no rocket leaves an empty launcher";
    EXPECT_FALSE(field<bool>(*rig.launcher, "canfire"));
    input().setButton("Fire1", false);
    frames(1);
    // Releasing the button is what makes reloading possible again.
    EXPECT_TRUE(field<bool>(*rig.launcher, "canreload"));
}

TEST_F(LauncherTest, AimingIsImpossibleWhileRunningOrReloading) {
    Rig rig = buildRig();
    takeOut(rig);

    input().setButton("Aim", true);
    frames(2);
    EXPECT_TRUE(rig.controller->zoom) << "standing still, the launcher aims";
    input().setButton("Aim", false);
    frames(2);
    ASSERT_FALSE(rig.controller->zoom);

    // Running takes both the forward axis and Fire2. The ASSERT below makes sure the player really
    // runs, since otherwise the refusal to aim would prove nothing.
    input().setAxis("Vertical", 1.f);
    input().setButton("Fire2", true);
    seconds(0.5f);
    ASSERT_TRUE(rig.controller->running);
    input().setButton("Aim", true);
    seconds(0.3f);
    EXPECT_FALSE(rig.controller->zoom) << "running";
    EXPECT_FALSE(field<bool>(*rig.launcher, "canfire"));
    input().setButton("Aim", false);
    input().setButton("Fire2", false);
    input().setAxis("Vertical", 0.f);
    seconds(0.5f);

    rig.launcher->currentammo = 0;
    // The reload lasts 0.6 × 2 = 1.2 s. The check at 0.5 s falls inside it and the one at 1.5 s
    // after it. Aim stays held throughout, so aiming begins without a new press.
    rig.launcher->timeToActiveRocket = 2.f;
    rig.launcher->reload();
    input().setButton("Aim", true);
    seconds(0.5f);
    EXPECT_FALSE(rig.controller->zoom) << "reloading";
    seconds(1.f);
    EXPECT_TRUE(rig.controller->zoom) << "the reload is over";
}

TEST_F(LauncherTest, TheViewModeSwitchesMeshesScopeControlsSoldierAndAimCross) {
    struct Row {
        bool aim, chase, reloading;
        bool meshes, scope, controls, sniper, soldier, aimImage;
    };
    // The chase camera outranks the rest: the meshes and the soldier show and all controls go,
    // aiming or not. Without it, aiming swaps the meshes for the scope and the sniper control, and
    // reloading takes away the ordinary controls. The aim image needs the plain view with none of
    // the three.
    const Row rows[] = {
        {false, true, false, true, false, false, false, true, false},
        {true, true, false, true, false, false, false, true, false},
        {false, false, true, true, false, false, false, false, false},
        {false, false, false, true, false, true, false, false, true},
        {true, false, true, false, true, false, true, false, false},
        {true, false, false, false, true, true, true, false, false},
    };
    Rig rig = buildRig();
    takeOut(rig);
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "aim " << r.aim << ", chase " << r.chase << ", reloading " << r.reloading);
        rig.controller->actionCamera = r.chase;
        // This sets the controller's flag without starting a reload on the launcher, so the row
        // that combines aiming with reloading can still zoom.
        rig.controller->reloading = r.reloading;
        input().setButton("Aim", r.aim);
        frames(2);
        EXPECT_EQ(rig.controller->zoom, r.aim);
        EXPECT_EQ(rig.mesh->enabled(), r.meshes);
        EXPECT_EQ(rig.scopeOverlay->activeSelf(), r.scope);
        for (auto* c : rig.controls) EXPECT_EQ(c->activeSelf(), r.controls);
        EXPECT_EQ(rig.sniperControl->activeSelf(), r.sniper);
        EXPECT_EQ(rig.soldier->activeSelf(), r.soldier);
        // The aim cross has two switches. Its object goes off while aiming, and its image also
        // goes off for the chase camera and the reload, when the object itself stays active.
        EXPECT_EQ(rig.aim->getComponent<engine::Image>()->enabled(), r.aimImage);
        EXPECT_EQ(rig.aim->activeSelf(), !r.aim) << "the aim cross hides while aiming";
    }
}

TEST_F(LauncherTest, TheAimedPoseAndFieldsOfViewAreApproached) {
    Rig rig = buildRig();
    takeOut(rig);
    input().setButton("Aim", true);
    // The values move towards their targets over many frames, so the test waits 3 s and accepts a
    // small remainder.
    seconds(3.f);
    EXPECT_NEAR(rig.view->fieldOfView, 45.f, 0.1f);
    EXPECT_NEAR(rig.weaponView->fieldOfView, 20.f, 0.1f);
    const engine::Vec3 p = rig.launcherObject->transform().localPosition();
    EXPECT_NEAR(p.y, -0.1f, 1e-3f);
    EXPECT_NEAR(p.z, 0.3f, 1e-3f);
    input().setButton("Aim", false);
    seconds(3.f);
    EXPECT_NEAR(rig.view->fieldOfView, 65.f, 0.1f);
    EXPECT_NEAR(rig.weaponView->fieldOfView, 32.f, 0.1f);
}

TEST_F(LauncherTest, SelectorMessagesTakeOutPutAwayAndHandOverAmmunition) {
    Rig rig = buildRig();
    takeOut(rig);
    EXPECT_EQ(rig.selector->WeaponsAmmo.at(0), 200) << "the launcher's reserve went to the selector once";
    rig.launcherObject->sendMessage("doRetract");
    EXPECT_TRUE(rig.clips->isPlaying("Hide"));
    rig.launcherObject->sendMessage("pickAmmo", int32_t{42});
    // The message replaces the reserve: adding to it would give 242.
    EXPECT_EQ(rig.launcher->ammo, 42);
    seconds(0.5f);
    rig.launcherObject->sendMessage("doNormal");
    EXPECT_TRUE(rig.clips->isPlaying("Ready"));
    EXPECT_TRUE(rig.rocketModel->activeSelf());
    // A second handover would have raised the selector's 200 by the 42 that the launcher now
    // holds.
    EXPECT_EQ(rig.selector->WeaponsAmmo.at(0), 200) << "taken out again, it does not add its reserve twice";
}

}  // namespace
}  // namespace playertest
