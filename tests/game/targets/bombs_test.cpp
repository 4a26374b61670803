/*
 * Tests bombs from release to impact. A dropper copies its template at the bay on a timer and, for
 * ships, hands the copy a target to fly to; on contact a bomb damages the level's health, frees
 * its effect and is removed later. Contacts are mostly fed in directly, and one test lets the
 * physics world produce them. Checks on timing look just before and just after the expected
 * moment.
 */
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_effect.h"
#include "game/targets/BombHit.h"
#include "game/targets/DropBombs.h"
#include "game/targets/bombAttack.h"
#include "targets_test_support.h"

namespace {

using game::bombAttack;
using game::BombHit;
using game::DropBombs;

class BombsTest : public targets_test::TargetsTest {
protected:
    // A bomb of type B at 20 units up, with its impact effect as a child.
    template <typename B>
    B& bomb() {
        engine::SceneObject& o = make("Bomb", nullptr, {3.f, 20.f, 0.f});
        engine::SceneObject& fx = make("Impact", &o);
        // Starts hidden, so a test that finds it active and playing knows the impact did it.
        fx.setActive(false);
        effect = &fx.addComponent<engine::ParticleEffect>();
        B& b = o.addComponent<B>();
        b.particleSystem = effect;
        b.bombhit = {"boom"};
        frames(1);
        return b;
    }

    engine::ParticleEffect* effect = nullptr;
};

template <typename B>
class EveryBombTest : public BombsTest {};
using BombTypes = ::testing::Types<bombAttack, BombHit>;
TYPED_TEST_SUITE(EveryBombTest, BombTypes);

// The base class depends on the type parameter, so inherited helpers need this-> to be found.
TYPED_TEST(EveryBombTest, AnythingButAnAircraftIsHitAndEveryFurtherContactHitsAgain) {
    testsupport::LevelScene level = this->buildLevel();
    // Both values differ from those expected after the impact, 0 and 1, so the later checks cannot
    // pass unless the bomb sets them.
    level.audios->spatialBlend = 1.f;
    level.audios->setVolume(0.3f);
    TypeParam& b = this->template bomb<TypeParam>();
    // Turns empty once the bomb is destroyed, so removal can be tested without touching b
    // afterwards.
    engine::Ref<engine::SceneObject> self = b.object();
    engine::SceneObject& jet = this->make("Jet");
    engine::SceneObject& ground = this->make("Ground");

    this->touch(b, jet, "plane");
    EXPECT_EQ(level.health->value(), 200.f) << "its own aircraft is not hit";
    EXPECT_EQ(this->effect->object().parent(), &b.object());

    this->touch(b, ground);
    EXPECT_EQ(level.health->value(), 198.f);
    EXPECT_EQ(this->effect->object().parent(), nullptr) << "the effect stays where the bomb hit";
    EXPECT_TRUE(this->effect->object().activeSelf());
    EXPECT_TRUE(this->effect->isPlaying());
    EXPECT_EQ(level.audios->spatialBlend, 0.f);
    EXPECT_EQ(level.audios->volume, 1.f);

    this->seconds(2.f);
    this->touch(b, ground);
    EXPECT_EQ(level.health->value(), 196.f) << "each further contact repeats the damage";
    // 3.9 s after the first impact, and 4.1 s after the next wait. The second contact at 2 s must
    // not restart the countdown, or the bomb would last until about 6 s.
    this->seconds(1.9f);
    EXPECT_TRUE(self) << "removal comes 4 s after the first impact";
    this->seconds(0.2f);
    EXPECT_FALSE(self);
    EXPECT_TRUE(this->effect) << "the detached effect outlives its bomb";
}

TEST_F(BombsTest, AFallingBombHitsTheGroundThroughThePhysicsWorld) {
    testsupport::LevelScene level = buildLevel();
    // One unit thick and centred at -0.5, so its top lies at height 0. The bomb's lower edge
    // starts at 2.7.
    make("Ground", nullptr, {0.f, -0.5f, 0.f}).addComponent<engine::BoxCollider>().size = {40.f, 1.f, 40.f};
    engine::SceneObject& o = make("Bomb", nullptr, {0.f, 3.f, 0.f});
    // Kept inactive until collider, body and bomb are all attached, so they start together.
    o.setActive(false);
    o.addComponent<engine::SphereCollider>().radius = 0.3f;
    o.addComponent<engine::Rigidbody>();
    BombHit& b = o.addComponent<BombHit>();
    o.setActive(true);
    seconds(1.5f);
    EXPECT_TRUE(b.hasHit());
    EXPECT_EQ(level.health->value(), 198.f);
    EXPECT_EQ(log.count("BombHit on Bomb: particleSystem is not set"), 1) << "a bomb without an effect says so";
}

TEST_F(BombsTest, AGuidedBombFliesStraightToItsHitPoint) {
    bombAttack& b = bomb<bombAttack>();
    b.speed = 8.f;
    seconds(1.f);
    EXPECT_EQ(b.transform().position(), (engine::Vec3{3.f, 20.f, 0.f})) << "unguided, it does not fly by itself";
    b.hitPOint = &make("Target", nullptr, {3.f, 0.f, 0.f});
    b.value = true;
    seconds(1.f);
    // One second at speed 8 takes it from 20 to 12. The remaining 12 units need 1.5 s, so the five
    // seconds that follow would expose any overshoot.
    EXPECT_NEAR(b.transform().position().y, 12.f, 1e-3f);
    seconds(5.f);
    EXPECT_NEAR(b.transform().position().y, 0.f, 1e-3f) << "and stops on it";
}

TEST_F(BombsTest, TheFirstBombFallsAfterTenSecondsAndTheNextAtTheDrawnInterval) {
    struct Case {
        const char* name;
        bool ship;
    };
    for (const Case c : {Case{"falling", false}, Case{"guided", true}}) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& templ = prefab("Bomb");
        if (c.ship) templ.addComponent<bombAttack>();
        engine::SceneObject& plane = make("Plane", nullptr, {5.f, 30.f, 0.f});
        // Inactive while the fields are filled in, so the dropper does not start its timer without
        // a template or bay.
        plane.setActive(false);
        DropBombs& dropper = plane.addComponent<DropBombs>();
        dropper.Bomb = &templ;
        dropper.bombPos = &make("Bay", &plane, {5.f, 29.f, 0.f});
        dropper.ship = c.ship;
        engine::SceneObject& target = make("Ship", nullptr, {0.f, 0.f, 40.f});
        dropper.hitPoints = {&target};
        plane.setActive(true);
        frames(1);
        const double began = now();
        seconds(9.9f);
        EXPECT_EQ(count("Bomb"), 0);
        seconds(0.2f);
        ASSERT_EQ(count("Bomb"), 1);
        engine::SceneObject* first = nullptr;
        for (engine::SceneObject* o : engine.activeScene().roots())
            if (o->name() == "Bomb") first = o;
        EXPECT_EQ(first->transform().position(), (engine::Vec3{5.f, 29.f, 0.f}));
        EXPECT_EQ(first->transform().rotation(), engine::Quat::identity());
        if (c.ship) {
            bombAttack* guided = first->getComponent<bombAttack>();
            ASSERT_NE(guided, nullptr);
            EXPECT_TRUE(guided->value);
            EXPECT_EQ(guided->hitPOint.get(), &target);
        }
        // Removed so that the count drops to 0 and the next time it reads 1 marks the second bomb.
        engine.destroy(*first);

        // The interval is a whole number of seconds from 8 to 15, the same for every later bomb.
        double second = 0;
        for (int f = 0; f < 64 * 16 && second == 0; ++f) {
            frames(1);
            if (count("Bomb") == 1) second = now();
        }
        // Rounding removes the few frames of delay: a second bomb seen 21.02 s after the start
        // gives 11.02, so 11.
        const double interval = std::round(second - began - 10.0);
        EXPECT_GE(interval, 8.0);
        EXPECT_LE(interval, 15.0);
        // With an interval of 11, the third bomb is still missing 10.9 s after the second and
        // present at 11.1 s.
        seconds(static_cast<float>(interval) - 0.1f);
        EXPECT_EQ(count("Bomb"), 1);
        seconds(0.2f);
        EXPECT_EQ(count("Bomb"), 2);
        // Leftover bombs and the still active plane would spoil the next case's counts.
        clearScene();
    }
}

}  // namespace
