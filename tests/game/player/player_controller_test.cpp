// The player controller: jumping, crouching under a low ceiling, running, falls, hit points with their label and
// overlay, damage sounds, death, and holding the level's moving targets.
#include <algorithm>
#include <set>

#include "engine/kit/ladder_volume.h"
#include "player_test_support.h"

namespace playertest {
namespace {

// Drives a player from buildRig through simulated frames and compares the controller's fields,
// mover, sound sources and overlay with expected values. A typical test builds the rig, lets the
// player land, feeds input or writes a field, steps frames and then checks. That order matters:
// input and field writes are judged after further frames, while a direct call such as Damage is
// judged at once. The two accessors look fields up by string, so a renamed controller field shows
// up when the tests run, not when they compile.
class PlayerControllerTest : public PlayerTest {
protected:
    // Returns a reference into the live controller, so tests also assign through it to put the
    // player at a chosen health.
    float& hitpoints(Rig& rig) { return field<float>(*rig.controller, "hitpoints"); }
    bool crouching(Rig& rig) { return field<bool>(*rig.controller, "crouching"); }

    /// Frames until the mover stands on the floor again; false when it does not within two seconds.
    bool settle(Rig& rig) {
        // 100 frames of 0.02 s make the two seconds. A frame runs before the first check, so a
        // grounded state left over from before the call is not taken as the answer.
        for (int i = 0; i < 100; ++i) {
            frames(1);
            if (rig.mover->isGrounded()) return true;
        }
        return false;
    }
};

TEST_F(PlayerControllerTest, HoldingJumpJumpsAgainOnlyJumpintervalAfterTheLastAirborneFrame) {
    Rig rig = buildRig();
    seconds(2.f);  // the spawn frame was airborne: 1.5 s after it, jumping is allowed
    ASSERT_TRUE(rig.mover->isGrounded());

    input().setButton("Jump", true);
    // Both lists are filled from changes between neighbouring frames. Starting with grounded true
    // is right because the assertion above has just checked it.
    std::vector<double> takeOffs, landings;
    bool grounded = true;
    for (int i = 0; i < 400; ++i) {
        frames(1);
        const bool now_ = rig.mover->isGrounded();
        if (grounded && !now_) takeOffs.push_back(now());
        if (!grounded && now_) landings.push_back(now());
        grounded = now_;
    }
    ASSERT_GE(takeOffs.size(), 3u);
    // The run may end in mid-jump, so there can be one landing fewer than take-offs. This also
    // keeps landings[k - 1] in range in the loop below.
    ASSERT_GE(landings.size(), takeOffs.size() - 1);
    // The two seconds of waiting end at 2.0, so a jump in the first frame with the button down is
    // seen at 2.02.
    EXPECT_NEAR(takeOffs[0], 2.0 + kDt, 1e-4) << "the first jump goes at once";
    for (size_t k = 1; k < takeOffs.size(); ++k) {
        // The landing frame is the last airborne one: the next jump goes in the first frame 1.5 s after it (the
        // float clock may put "past" in that very frame).
        const double wait = takeOffs[k] - landings[k - 1];
        EXPECT_GE(wait, rig.controller->jumpinterval - 1e-4) << "jump " << k;
        // Two frames of slack: with an interval of 1.5 s, waits from 1.5 to 1.54 s pass, apart
        // from the rounding margin.
        EXPECT_LE(wait, rig.controller->jumpinterval + 2 * kDt + 1e-4) << "jump " << k;
    }
}

TEST_F(PlayerControllerTest, AnObstacleLessThan22UnitsOverheadStopsCrouchingAndStandingUp) {
    Rig rig = buildRig();
    // Slabs whose undersides are 1.5, 2.0 and 2.5 units above the player's feet.
    engine::SceneObject* low = &box("Low", {0.f, 1.6f, 0.f}, {4.f, 0.2f, 4.f});
    // The underside is the centre less half the thickness: 2.1 - 0.1 = 2.0, measured from a floor
    // at y = 0.
    engine::SceneObject* mid = &box("Mid", {0.f, 2.1f, 0.f}, {4.f, 0.2f, 4.f});
    engine::SceneObject* high = &box("High", {0.f, 2.6f, 0.f}, {4.f, 0.2f, 4.f});
    // Leaves at most one slab active. Passing null matches none of them and so clears the space
    // overhead.
    const auto only = [&](engine::SceneObject* on) {
        for (auto* slab : {low, mid, high}) slab->setActive(slab == on);
    };
    only(nullptr);
    ASSERT_TRUE(settle(rig));

    struct Step {
        engine::SceneObject* overhead;
        bool crouchedAfter;
    };
    // The order is part of the test: each step starts in the posture the step before it left. The
    // low and mid slabs can test standing up because the high one has just let the player crouch.
    const Step steps[] = {
        {mid, false},     // standing, 2.0 overhead: no crouching
        {high, true},     // 2.5 is out of the test's reach
        {low, true},      // crouched under 1.5: cannot stand
        {mid, true},      // nor under 2.0
        {nullptr, false}  // open sky
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "overhead " << (s.overhead ? s.overhead->name() : "nothing"));
        only(s.overhead);
        // Gives the scene one frame with the new slab in place before the tap asks for a change of
        // posture.
        frames(1);
        input().tap("Crouch");
        frames(2);
        EXPECT_EQ(crouching(rig), s.crouchedAfter);
        EXPECT_FLOAT_EQ(rig.mover->height, s.crouchedAfter ? 1.f : 2.f);
        // Climbing is tied to posture: canclimb has to be off while crouched and come back on
        // standing up.
        EXPECT_EQ(rig.controller->canclimb, !s.crouchedAfter);
    }
}

TEST_F(PlayerControllerTest, RunningNeedsForwardMotion) {
    struct Case {
        float h, v;
        bool fire2;
        bool running;
    };
    // The run button is held in all cases but the last, so the first five differ in direction
    // alone.
    const Case cases[] = {
        {0.f, 1.f, true, true},   {0.7f, 0.7f, true, true},  // forward, or forward and aside
        {0.f, -1.f, true, false}, {1.f, 0.f, true, false},
        {-1.f, 0.f, true, false}, {0.f, 1.f, false, false},  // forward without the run button
    };
    Rig rig = buildRig();
    ASSERT_TRUE(settle(rig));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "h " << c.h << ", v " << c.v << ", Fire2 " << c.fire2);
        input().setAxis("Horizontal", c.h);
        input().setAxis("Vertical", c.v);
        input().setButton("Fire2", c.fire2);
        seconds(0.5f);
        EXPECT_EQ(rig.controller->running, c.running);
        EXPECT_FLOAT_EQ(field<float>(*rig.controller, "speed"), c.running ? 8.f : 4.f);
        const engine::Vec3 v = rig.mover->velocity();
        // Height is left out of the speed. Input of 0.7 and 0.7 has a length of about 0.99, and 8
        // times that is 7.92, outside the tolerance, so the diagonal case passes only at full
        // running speed.
        EXPECT_NEAR(std::hypot(v.x, v.z), c.running ? 8.f : 4.f, 0.05f) << "the mover goes at that speed";
        // Releasing everything and waiting keeps one case's motion or running state from leaking
        // into the next.
        input().setAxis("Horizontal", 0.f);
        input().setAxis("Vertical", 0.f);
        input().setButton("Fire2", false);
        seconds(0.3f);
    }
}

TEST_F(PlayerControllerTest, ALadderVolumeCarriesThePlayerUpItsClimbingDirectionAndLetsGoAtTheTop) {
    // A ladder whose top is at y = 3; the player hangs in it, with no floor below.
    engine::SceneObject& ladder = box("Ladder", {0.f, 1.f, 0.f}, {2.f, 4.f, 2.f});
    // As a trigger the box can be entered; a solid one would push the player out instead of
    // holding it.
    ladder.getComponent<engine::BoxCollider>()->isTrigger = true;
    // The sideways forward differs from the upward climbing direction, so the checks below would
    // notice the two being swapped.
    ladder.addComponent<engine::LadderVolume>().forward = {1.f, 0.f, 0.f};
    Rig rig = buildRig(false);
    auto* rotate = rig.player->getComponent<engine::PlayerRotate>();
    frames(5);
    ASSERT_TRUE(rig.controller->climbladder);
    EXPECT_EQ(rig.controller->climbdirection, (engine::Vec3{0.f, 1.f, 0.f}));
    EXPECT_EQ(rig.controller->ladderforward, (engine::Vec3{1.f, 0.f, 0.f}));
    EXPECT_TRUE(rotate->climbing);
    EXPECT_TRUE(rig.selector->hideweapons) << "the weapon goes away for the climb";

    const float y0 = rig.player->transform().position().y;
    frames(5);
    EXPECT_NEAR(rig.player->transform().position().y, y0, 1e-3f) << "no gravity on a ladder";
    input().setAxis("Vertical", 1.f);
    seconds(0.5f);
    // Half a second at 2 units a second is 1 unit. The frames before it showed no drift, so the
    // whole rise comes from the input.
    EXPECT_NEAR(rig.player->transform().position().y - y0, 1.f, 0.05f) << "climbspeed 2";

    bool left = false;
    // The vertical input is still held here. The loop allows 4 s, ample for the remaining climb at
    // 2 units a second, and stops in the frame that drops climbladder.
    for (int i = 0; i < 200 && !left; ++i) {
        frames(1);
        left = !rig.controller->climbladder;
    }
    ASSERT_TRUE(left);
    EXPECT_GT(rig.player->transform().position().y, 2.f);
    // The rotate component and the selector are checked one frame after climbladder drops, which
    // gives them time to follow it.
    frames(1);
    EXPECT_FALSE(rotate->climbing);
    EXPECT_FALSE(rig.selector->hideweapons);
}

TEST_F(PlayerControllerTest, ALandingAfterMoreThanFallTresholdInTheAirHurtsByAirTime) {
    struct Case {
        float airTime, damage;
    };
    // The expected loss counts the whole air time, not just the part past the limit: 2.5 s * 10 *
    // 2 = 50 and 3 s * 10 * 2 = 60. At 2 s or less nothing is lost.
    const Case cases[] = {{2.5f, 50.f}, {3.f, 60.f}, {2.f, 0.f}, {1.f, 0.f}};
    Rig rig = buildRig(true, [](Rig& r) {
        r.controller->falldamage = 10.f;
        // Without regeneration the difference in hit points is the landing damage alone.
        r.controller->regen = 0.f;
    });
    ASSERT_TRUE(settle(rig));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.airTime << " s in the air");
        hitpoints(rig) = 1000.f;
        // The real drop is just half a unit. The long air time comes from writing the field below,
        // which spares the test a fall of several seconds.
        rig.player->transform().setPosition({0.f, 0.5f, 0.f});
        // Each airborne frame adds one frame time; preset so the landing frame ends on the case's air time.
        bool landed = false;
        bool left = false;
        for (int i = 0; i < 100 && !landed; ++i) {
            field<float>(*rig.controller, "airTime") = c.airTime - kDt;
            frames(1);
            // Landing counts only once the mover has been seen off the floor, because it may still
            // report the old contact right after being moved.
            left = left || !rig.mover->isGrounded();
            landed = left && rig.mover->isGrounded();
        }
        ASSERT_TRUE(landed);
        EXPECT_NEAR(1000.f - hitpoints(rig), c.damage, 1e-3f);
    }
}

TEST_F(PlayerControllerTest, HitPointsShowAsTenthsRoundedHalfToEvenAndAsThePainOverlay) {
    struct Case {
        float hitpoints;
        const char* text;
        float alpha;
    };
    // The texts pin down the rounding of halves: 1.5 gives 2, 2.5 also gives 2, and 0.5 gives 0.
    // Alpha is 1 - hitpoints / 1000, so 250 gives 0.75.
    const Case cases[] = {
        {1000.f, "100", 0.f}, {250.f, "25", 0.75f}, {15.f, "2", 0.985f},
        {25.f, "2", 0.975f},  {5.f, "0", 0.995f},   {0.f, "0", 1.f},
    };
    // With regeneration off the value written for a case holds through the five seconds the
    // overlay needs.
    Rig rig = buildRig(true, [](Rig& r) { r.controller->regen = 0.f; });
    field<float>(*rig.controller, "maxhitpoints") = 500.f;  // the overlay measures against 1000 whatever the ceiling
    frames(1);
    EXPECT_FLOAT_EQ(rig.pain->currentAlpha(), 0.f) << "the overlay starts clear";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hitpoints << " hit points");
        hitpoints(rig) = c.hitpoints;
        frames(1);
        EXPECT_EQ(rig.healthLabel->text, c.text);
        seconds(5.f);  // the overlay eases toward its alpha
        EXPECT_NEAR(rig.pain->currentAlpha(), c.alpha, 1e-3f);
    }
}

TEST_F(PlayerControllerTest, DamageKicksTheCameraAndHurtsWithoutASoundWhileTheFootstepLoopPlays) {
    Rig rig = buildRig(true, [](Rig& r) { r.controller->walkloop = {"step"}; });
    ASSERT_TRUE(settle(rig));
    auto* look = rig.camera->getComponent<engine::CameraLook>();
    engine::AudioSource& voice = *rig.controller->mySoundSource2;

    input().setAxis("Vertical", 1.f);
    seconds(0.3f);
    ASSERT_TRUE(rig.controller->mySoundSource->isPlaying()) << "walking plays the footstep loop";
    // A copy of the list in its present order. Playing a hurt sound moves the clip to slot 0, so
    // an unchanged order shows that none was picked.
    const std::vector<engine::ClipAsset> before = rig.controller->hurtsounds;
    const float recoil = look->recoil();
    const float hp = hitpoints(rig);
    rig.controller->Damage(90.f);
    // No frame runs between the hit and this check, so regeneration cannot blur the result.
    EXPECT_FLOAT_EQ(hitpoints(rig), hp - 90.f);
    EXPECT_NEAR(look->recoil() - recoil, 30.f, 1e-3f) << "a third of the damage";
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(rig.controller->hurtsounds, before) << "no hurt sound was drawn";

    // Standing still, the loop is paused: every hit sounds, and never the same clip twice running.
    input().setAxis("Vertical", 0.f);
    seconds(0.5f);
    ASSERT_FALSE(rig.controller->mySoundSource->isPlaying());
    const std::set<std::string> names = {"hurt0", "hurt1", "hurt2"};
    std::string last;
    // Eight hits on three clips must repeat some clip, so just neighbouring hits are compared.
    for (int i = 0; i < 8; ++i) {
        rig.controller->Damage(1.f);
        ASSERT_TRUE(voice.isPlaying());
        EXPECT_TRUE(names.contains(voice.clip.name)) << voice.clip.name;
        EXPECT_NE(voice.clip.name, last) << "hit " << i;
        EXPECT_GE(voice.pitch, 0.9f);
        EXPECT_LE(voice.pitch, 1.f);
        EXPECT_EQ(rig.controller->hurtsounds[0], voice.clip) << "the clip just played waits in slot 0";
        last = voice.clip.name;
    }
}

TEST_F(PlayerControllerTest, AtNoHitPointsTheDeadPlayerTakesThePlayersPlace) {
    engine::SceneObject& corpse = engine.templateScene().createObject("DeadPlayer");
    Rig rig = buildRig(true, [&](Rig& r) {
        r.controller->Deadplayer = &corpse;
        // A place away from the origin, so a body left at the default position would fail the
        // distance check.
        r.player->transform().setPosition({3.f, 0.f, -2.f});
    });
    ASSERT_TRUE(settle(rig));
    // Position is copied and the player held by a Ref before the death, because the rig's plain
    // pointer cannot tell that its object has gone.
    const engine::Vec3 at = rig.player->transform().position();
    const engine::Ref<engine::SceneObject> player(rig.player);

    hitpoints(rig) = 0.f;
    frames(1);
    EXPECT_FALSE(player) << "the player is removed at the end of that frame";
    // The extra half second would bring to light a second body made in later frames.
    seconds(0.5f);
    std::vector<engine::SceneObject*> dead;
    // Searching the active scene leaves out the template itself, which lives in the template
    // scene.
    for (auto* o : engine.activeScene().roots())
        if (o->name() == "DeadPlayer") dead.push_back(o);
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_NEAR(engine::length(dead[0]->transform().position() - at), 0.f, 1e-4f);
}

TEST_F(PlayerControllerTest, WithoutADeadPlayerThePlayerStaysAndRegenerates) {
    Rig rig = buildRig();
    frames(1);
    // Starting below zero shows that regeneration climbs back through it: -50 + 100 * 1 s = 50.
    // One frame adds 2 points, so the tolerance of 1 does not hide a frame too many or too few.
    hitpoints(rig) = -50.f;
    seconds(1.f);
    EXPECT_TRUE(rig.player->activeSelf());
    EXPECT_NEAR(hitpoints(rig), 50.f, 1.f) << "100 a second";
}

TEST_F(PlayerControllerTest, PauseAndResumeHoldTheLevelsPathFollowersAndSkipDestroyedTargets) {
    Rig rig = buildRig();
    frames(1);
    rig.controller->Pause();
    // The second call is there to show that the message is not logged again.
    rig.controller->Pause();
    EXPECT_EQ(log.count("GamePlay has no level controller"), 1) << "no level: said once, nothing done";

    Level level = buildLevel(rig.player, rig.launcher, 5);
    engine::SceneObject& jet = make("Jet", level.root);
    engine::SceneObject& gone = make("Gone", level.root);
    engine::SceneObject& crate = make("Crate", level.root);  // not a mover: left alone
    engine::SceneObject& boat = make("Boat", level.root);
    auto& jetPath = jet.addComponent<engine::SplineFollower>();
    gone.addComponent<engine::SplineFollower>();
    auto& boatPath = boat.addComponent<engine::SplineFollower>();
    // The destroyed entry and the one without a follower sit between two followers, so a walk that
    // stopped at either would leave the boat moving.
    level.spawner->Targets = {&jet, &gone, &crate, &boat};
    engine.destroy(gone);
    // Removal takes effect as the frame runs. The list keeps its length, with an empty reference
    // at index 1.
    frames(1);
    ASSERT_FALSE(level.spawner->Targets[1]);

    // Taken after the calls that had no level, so that earlier messages do not count against the
    // walk.
    const int errors = log.errors();
    rig.controller->Pause();
    EXPECT_TRUE(jetPath.paused());
    EXPECT_TRUE(boatPath.paused()) << "the walk goes on past the destroyed entry";
    rig.controller->Resume();
    EXPECT_FALSE(jetPath.paused());
    EXPECT_FALSE(boatPath.paused());
    EXPECT_EQ(log.errors(), errors);
}

}  // namespace
}  // namespace playertest
