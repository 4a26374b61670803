// What tanks and aircraft report when a rocket destroys them.
#include "engine/kit/target_marker.h"
#include "game/player/destroyer.h"
#include "game/targets/JetHit.h"
#include "game/targets/TankAi.h"
#include "targets_test_support.h"

namespace {

using game::JetHit;
using game::TankAi;

// Builds the two kinds of target the kill rules tell apart. Both builders take planeActivator, the
// flag that ties a destroyed target to the level's reserve group.
class DestructionTest : public targets_test::TargetsTest {
protected:
    // A tank parked on a two-point path, firing nothing.
    TankAi& tank(bool planeActivator) {
        engine::SceneObject& route = make("Path");
        make("A", &route);
        make("B", &route, {0.f, 0.f, 1.f});
        engine::SceneObject& o = make("Tank");
        // The object stays inactive until its fields are filled, so TankAi comes alive with its
        // path and aim point already in place.
        o.setActive(false);
        TankAi& t = o.addComponent<TankAi>();
        t.ship = true;
        t.path = &route;
        t.BaseHits = {&make("Aim")};
        t.planeActivator = planeActivator;
        o.setActive(true);
        return t;
    }
    // The fields are set straight after addComponent, before a frame has run. With a parent given,
    // the aircraft becomes a member of that formation.
    JetHit& jet(bool civilian, bool planeActivator, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = make("Jet", parent);
        JetHit& j = o.addComponent<JetHit>();
        j.CivilianJet = civilian;
        j.planeActivator = planeActivator;
        return j;
    }
};

// Both kinds add one to jetShot, but a tank tests the count before its own kill and an aircraft
// the count after it. With activeAfter 5 and four kills so far, a tank tests 4 and releases
// nothing, while an aircraft tests 5 and releases the reserve.
TEST_F(DestructionTest, TanksCompareTheKillsBeforeTheirOwnAndAircraftAfter) {
    struct Case {
        const char* name;
        bool isTank;
        int32_t killsBefore;  // activeAfter is 5
        bool released;
    };
    const Case cases[] = {
        {"tank as the 5th kill", true, 4, false},
        {"tank as the 6th kill", true, 5, true},
        {"aircraft as the 5th kill", false, 4, true},
        {"aircraft as the 4th kill", false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LevelScene level = buildLevel(10, 5);
        // Writing the count directly stands for earlier kills, so each case needs just one target.
        level.game->jetShot = c.killsBefore;
        if (c.isTank)
            tank(true).Destroyed();
        else
            jet(false, true).Destroyed();
        EXPECT_EQ(level.game->jetShot, c.killsBefore + 1);
        EXPECT_EQ(level.reserve().activeSelf(), c.released);
        clearScene();
    }
}

// A stored level the scene does not hold is played as its nearest level; the reserve released is that level's.
TEST_F(DestructionTest, TheReserveReleasedIsThatOfTheLevelPlayedWhenTheStoredOneIsOutOfRange) {
    struct Case {
        int32_t stored;
        size_t played;
        bool isTank;
    };
    // Three levels have indices 0 to 2, so a stored 7 is played as 2 and a stored -3 as 0.
    for (const Case c : {Case{7, 2, true}, Case{-3, 0, true}, Case{7, 2, false}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << (c.isTank ? ", tank" : ", aircraft"));
        // The stored level has to be written before the controller is activated below, because
        // that is when the played level is settled.
        engine::progress().set("SelectedLevel", c.stored);
        game::GamePlay::LevelStats stats;
        stats.TotalTargets = 10;
        testsupport::LevelScene level = testsupport::buildLevelScene(*this, {stats, stats, stats}, nullptr, true);
        // A threshold of 1, with jetShot set to 1 below, satisfies both kill rules: the tank tests
        // 1 and the aircraft 2. The aircraft case also shows that a count above the threshold
        // still releases.
        for (game::Spawner* s : level.spawners) s->activeAfter = 1;
        level.game->object().setActive(true);
        frames(1);
        ASSERT_EQ(level.game->SelectedLevels, static_cast<int32_t>(c.played));
        level.game->jetShot = 1;
        if (c.isTank)
            tank(true).Destroyed();
        else
            jet(false, true).Destroyed();
        // Every reserve is checked, so releasing the wrong level's group fails as surely as
        // releasing none.
        for (size_t i = 0; i < level.reserves.size(); ++i) EXPECT_EQ(level.reserve(i).activeSelf(), i == c.played) << i;
        clearScene();
    }
}

TEST_F(DestructionTest, ASecondDestroyedCountsNothing) {
    testsupport::LevelScene level = buildLevel(10, 1);
    TankAi& t = tank(false);
    JetHit& j = jet(false, false);
    frames(1);
    // Three rounds on two targets make six calls, yet jetShot ends at 2: each target counts its
    // first call and ignores the rest.
    for (int hit = 0; hit < 3; ++hit) {
        t.Destroyed();
        j.Destroyed();
    }
    EXPECT_EQ(level.game->jetShot, 2);
    EXPECT_TRUE(t.destroyed());
    EXPECT_TRUE(j.destroyed());
}

// The kill count stays as it was, so the activator rule tests killsBefore itself. In the first
// case 3 is already past activeAfter 2 and the reserve still stays away, because the flag is off.
TEST_F(DestructionTest, ACivilianAircraftFailsTheLevelWithoutAKill) {
    struct Case {
        const char* name;
        bool planeActivator;
        int32_t killsBefore;  // activeAfter is 2
        bool released;
    };
    const Case cases[] = {
        {"plain civilian", false, 3, false},
        {"activator below activeAfter", true, 1, false},
        {"activator at activeAfter", true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LevelScene level = buildLevel(10, 2);
        level.game->jetShot = c.killsBefore;
        // The mediator outlives clearScene(), so its count is compared with the value just before
        // the hit, not with zero.
        const int32_t adsBefore = interstitials();
        jet(true, c.planeActivator).Destroyed();
        EXPECT_EQ(level.game->jetShot, c.killsBefore);
        EXPECT_TRUE(level.game->wrongTagretFailed->activeSelf());
        EXPECT_EQ(interstitials(), adsBefore + 1);
        EXPECT_EQ(level.reserve().activeSelf(), c.released);
        clearScene();
    }
}

TEST_F(DestructionTest, AnAircraftWithoutTheActivatorFlagBringsInItsFollowUpGroups) {
    // With activeAfter 0 any count would satisfy the kill rule, so a reserve that stays inactive
    // shows that the missing flag alone holds it back.
    testsupport::LevelScene level = buildLevel(10, 0);
    engine::SceneObject& first = make("Wave2");
    engine::SceneObject& second = make("Wave3");
    first.setActive(false);
    second.setActive(false);
    engine::SceneObject& gone = make("Gone");
    JetHit& leader = jet(false, false);
    // The group that is about to be destroyed sits in the middle, so the third one becomes active
    // only if the walk over the list passes the dead reference and goes on.
    leader.activePlanes = {&first, &gone, &second};
    engine.destroy(gone);
    frames(1);
    leader.Destroyed();
    EXPECT_TRUE(first.activeSelf());
    EXPECT_TRUE(second.activeSelf());
    EXPECT_FALSE(level.reserve().activeSelf()) << "the reserve group follows the kill rule only";

    jet(false, false).Destroyed();  // no follow-up groups: nothing comes
    EXPECT_FALSE(level.reserve().activeSelf());
    EXPECT_EQ(level.game->jetShot, 2);
}

TEST_F(DestructionTest, TheLastMemberOfAFormationTakesItAwayAndEachMarkerGoesAtOnce) {
    buildLevel();
    game::playercontroller& pc = playerFields();
    engine::SceneObject& formation = make("Formation");
    // The count matches the two aircraft made below, so the formation should go after the second
    // loss and not after the first.
    formation.addComponent<game::destroyer>().totalObjects = 2;
    JetHit& a = jet(false, false, &formation);
    JetHit& b = jet(false, false, &formation);
    engine::TargetMarker& marker = a.object().addComponent<engine::TargetMarker>();
    // A Ref turns false once its object is gone, which lets the test watch things that are
    // destroyed under it.
    engine::Ref<engine::TargetMarker> formationMarker = formation.addComponent<engine::TargetMarker>();
    frames(1);
    EXPECT_TRUE(marker.enabled());
    pc.actionCamera = true;
    frames(1);
    EXPECT_FALSE(marker.enabled()) << "markers hide while the chase camera runs";
    pc.actionCamera = false;
    frames(1);
    EXPECT_TRUE(marker.enabled());

    engine::Ref<engine::TargetMarker> own = marker;
    a.Destroyed();
    EXPECT_FALSE(marker.enabled()) << "the marker disappears at once";
    frames(1);
    EXPECT_FALSE(own);

    engine::Ref<engine::SceneObject> root = formation;
    b.Destroyed();
    frames(1);
    EXPECT_FALSE(formationMarker) << "a member without a marker of its own takes its formation's";
    // One frame has already passed since the last loss, so the checks fall at about 2.92 s and
    // 3.12 s, on either side of the 3 s delay.
    seconds(2.9f);
    EXPECT_TRUE(root);
    seconds(0.2f);
    EXPECT_FALSE(root) << "the formation goes 3 s after its last member";
}

}  // namespace
