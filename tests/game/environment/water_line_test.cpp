// The water line follows the tile's waves and height; splashes play on entering water.
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/gerstner_waves.h"
#include "engine/render/particle_effect.h"
#include "environment_test_support.h"
#include "game/environment/Water4Line.h"
#include "game/environment/WaterLineHeightCtrl.h"
#include "game/environment/WaterSplashes.h"

namespace game::testing {
namespace {

using engine::Vec3;
using engine::Vec4;

class Water4LineTest : public EnvironmentTest {
protected:
    // Each wave vector has different numbers, so a value copied into the wrong property shows up.
    // The hull is inactive until a test has set update or changed the tile, and materialId 1
    // selects "Line", the second slot.
    void SetUp() override {
        EnvironmentTest::SetUp();
        engine::MaterialPtr sea = material("Sea");
        sea->setVector(engine::waves::kSteepness, kSteep);
        sea->setVector(engine::waves::kAmplitude, kAmp);
        sea->setVector(engine::waves::kFrequency, kFreq);
        sea->setVector(engine::waves::kSpeed, kSpeed);
        sea->setVector(engine::waves::kDirectionAB, kAB);
        sea->setVector(engine::waves::kDirectionCD, kCD);
        material("Hull");
        material("Line");
        tile = &object("Tile", {0.f, 1.5f, 0.f});
        tileRenderer = &renderer(*tile, {"Sea"});
        hull = &object("Hull", {}, nullptr, false);
        hullRenderer = &renderer(*hull, {"Hull", "Line"});
        line = &hull->addComponent<Water4Line>();
        line->water4Tile = tileRenderer;
        line->materialId = 1;
    }
    engine::Material& target() { return *hullRenderer->material(1); }

    static constexpr Vec4 kSteep{0.1f, 0.2f, 0.3f, 0.4f}, kAmp{1.f, 2.f, 3.f, 4.f}, kFreq{5.f, 6.f, 7.f, 8.f},
        kSpeed{-1.f, -2.f, -3.f, -4.f}, kAB{1.f, 0.f, 0.f, 1.f}, kCD{0.5f, 0.5f, -0.5f, 0.5f};
    engine::SceneObject* tile = nullptr;
    engine::MeshRenderer* tileRenderer = nullptr;
    engine::SceneObject* hull = nullptr;
    engine::MeshRenderer* hullRenderer = nullptr;
    Water4Line* line = nullptr;
};

TEST_F(Water4LineTest, CopiesOnceAtStartOrEveryFrameWhenAsked) {
    for (bool update : {false, true}) {
        SCOPED_TRACE(update ? "every frame" : "once");
        line->update = update;
        // The previous case has moved the tile and halved its amplitudes, so both are put back
        // before the hull is activated again.
        tile->transform().setPosition({0.f, 1.5f, 0.f});
        tileRenderer->material()->setVector(engine::waves::kAmplitude, kAmp);
        hull->setActive(true);
        engine.frame(kDt);
        EXPECT_EQ(target().getFloat("_SurfaceHeight"), 1.5f);
        EXPECT_EQ(target().getVector(engine::waves::kAmplitude), kAmp);

        // Both sources change after the first copy. With update on, the line must follow to half
        // the amplitudes and −0.25; with it off, the values from start must survive.
        tileRenderer->material()->setVector(engine::waves::kAmplitude, kAmp * 0.5f);
        tile->transform().setPosition({0.f, -0.25f, 0.f});
        engine.frame(kDt);
        EXPECT_EQ(target().getVector(engine::waves::kAmplitude), update ? kAmp * 0.5f : kAmp);
        EXPECT_EQ(target().getFloat("_SurfaceHeight"), update ? -0.25f : 1.5f);

        engine.destroy(*line);  // a fresh one for the next case, on the same hull
        hull->setActive(false);
        engine.frame(kDt);
        line = &hull->addComponent<Water4Line>();
        line->water4Tile = tileRenderer;
        line->materialId = 1;
    }
}

TEST_F(Water4LineTest, TheTilesHeightScaleMultipliesOnlyTheAmplitudes) {
    engine::SceneObject& world = object("World");
    world.transform().setLocalScale({1.f, 2.f, 1.f});
    // Passing false keeps the tile's local position and scale, so the new parent changes its world
    // values: the height becomes 1.5 × 2 = 3 and the y scale 2.
    tile->setParent(&world, false);  // world y scale 2 × own 1
    hull->setActive(true);
    engine.frame(kDt);
    engine::Material& m = target();
    // The scale stretches wave height alone: (1, 2, 3, 4) becomes (2, 4, 6, 8). Steepness,
    // frequency, speed and direction must arrive unscaled.
    EXPECT_EQ(m.getVector(engine::waves::kAmplitude), kAmp * 2.f);
    EXPECT_EQ(m.getVector(engine::waves::kSteepness), kSteep);
    EXPECT_EQ(m.getVector(engine::waves::kFrequency), kFreq);
    EXPECT_EQ(m.getVector(engine::waves::kSpeed), kSpeed);
    EXPECT_EQ(m.getVector(engine::waves::kDirectionAB), kAB);
    EXPECT_EQ(m.getVector(engine::waves::kDirectionCD), kCD);
    EXPECT_EQ(m.getFloat("_SurfaceHeight"), 3.f) << "the world height of the tile";
    EXPECT_FALSE(hullRenderer->hasOwnMaterial(0)) << "only the chosen slot is touched";
}

TEST_F(Water4LineTest, BadSceneDataIsLoggedOnceAndSkipped) {
    engine::log::Capture log;
    line->update = true;
    // The hull has slots 0 and 1, so 2 is the first index past the end. With update on, the bad
    // index is met in every frame and must still be logged just once.
    line->materialId = 2;
    hull->setActive(true);
    frames(5);
    EXPECT_EQ(log.errors(), 1);
    EXPECT_EQ(log.count("Water4Line on Hull: materialId[2] is outside the list (2 entries)"), 1);
    // The bad index is not clamped to the last slot; nothing is written there.
    EXPECT_FALSE(hullRenderer->hasOwnMaterial(1));

    log.clear();
    line->water4Tile = nullptr;  // no tile: nothing to copy, and nothing wrong
    frames(2);
    EXPECT_EQ(log.errors(), 0);
    // The direct call covers callers other than the frame step: without a tile, updateParam
    // returns and logs nothing.
    line->updateParam();
    EXPECT_EQ(log.errors(), 0);
}

// The height goes to slot 1 of the object's own renderer. An object with a single slot is an
// accepted setup, so it is passed over without an error.
TEST_F(EnvironmentTest, TheWaterLineFollowsTheObjectsHeightOnlyWithASecondSlot) {
    material("Hull");
    material("Line");
    engine::SceneObject& two = object("Two", {0.f, 2.5f, 0.f});
    auto& twoSlots = renderer(two, {"Hull", "Line"});
    two.addComponent<WaterLineHeightCtrl>();
    engine::SceneObject& one = object("One", {0.f, 4.f, 0.f});
    auto& oneSlot = renderer(one, {"Hull"});
    one.addComponent<WaterLineHeightCtrl>();
    engine::log::Capture log;
    engine.frame(kDt);
    EXPECT_EQ(twoSlots.material(1)->getFloat("_SurfaceHeight"), 2.5f);
    // No flag is set here, yet the height follows the move in the next frame, so this component
    // copies continuously, unlike Water4Line with update off.
    two.transform().setPosition({0.f, -1.f, 0.f});
    engine.frame(kDt);
    EXPECT_EQ(twoSlots.material(1)->getFloat("_SurfaceHeight"), -1.f);
    EXPECT_FALSE(oneSlot.hasOwnMaterial(0));
    // The shared material is checked as well, because a height written there would reach the other
    // users of "Hull" without giving this renderer a copy of its own.
    EXPECT_FALSE(oneSlot.sharedMaterial()->hasFloat("_SurfaceHeight"));
    EXPECT_EQ(log.errors(), 0);
}

// A boat on a kinematic body, driven into a trigger; its two splash effects hang under it.
class WaterSplashesTest : public EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        // 22050 × 5 samples at 22050 per second make five seconds of silence.
        engine::AudioClip clip{"splash", 22050, std::vector<float>(22050 * 5, 0.f)};
        services.audio().library().add(clip);
        lake = &box("Lake", {0.f, 0.f, 0.f}, {10.f, 1.f, 10.f}, true);
        lake->setTag("Water");
        dock = &box("Dock", {20.f, 0.f, 0.f}, {4.f, 1.f, 4.f}, true);
        boat = &box("Boat", kAbove, {1.f, 1.f, 1.f}, false);
        // A kinematic body is not pulled down by gravity, so the boat stays exactly where moveBoat
        // puts it.
        boat->addComponent<engine::Rigidbody>().isKinematic = true;
        source = &boat->addComponent<engine::AudioSource>();
        source->playOnAwake = false;
        splashes = &boat->addComponent<WaterSplashes>();
        splashes->audioSource = source;
        splashes->audioClip.name = "splash";
        for (const char* name : {"SplashA", "SplashB", "EnemySplash"}) {
            // Positions are given in world space, which puts each effect 0.5 below the boat. The
            // effect is created inactive so that playOnAwake is already off when it is switched
            // on.
            engine::SceneObject& fx = object(name, kAbove + Vec3{0.f, -0.5f, 0.f}, boat, false);
            auto& effect = fx.addComponent<engine::ParticleEffect>();
            effect.playOnAwake = false;
            effect.looping = false;
            fx.setActive(true);
            // The enemy effect goes into its own field and stays out of waterSplashes, so the
            // tests can check that a splash leaves it alone.
            if (fx.name() == "EnemySplash")
                splashes->waterSplashesEnemy = &effect;
            else
                splashes->waterSplashes.push_back(&effect);
        }
        engine.frame(kDt);
    }
    engine::SceneObject& box(const std::string& name, Vec3 at, Vec3 size, bool trigger) {
        engine::SceneObject& o = object(name, at);
        auto& c = o.addComponent<engine::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    // The boat jumps straight to the target without touching what lies between. The frames
    // afterwards give the physics world time to notice the contact or its end.
    void moveBoat(Vec3 to) {
        boat->transform().setPosition(to);
        frames(3);
    }
    engine::ParticleEffect& effect(size_t i) { return *splashes->waterSplashes[i]; }

    static constexpr Vec3 kAbove{0.f, 6.f, 0.f};
    // As a member, the physics world is built before SetUp runs, so it exists before the first
    // collider is added.
    engine::PhysicsWorld world{engine};
    engine::SceneObject *lake = nullptr, *dock = nullptr, *boat = nullptr;
    engine::AudioSource* source = nullptr;
    WaterSplashes* splashes = nullptr;
};

TEST_F(WaterSplashesTest, EnteringWaterPlaysTheSoundAndLeavesTheEffectsBehind) {
    // The lake reaches from −0.5 to 0.5 in height and the boat now covers 0 to 1, so they overlap.
    // An effect 0.5 below the boat is at height 0 at that moment.
    moveBoat({0.f, 0.5f, 0.f});
    EXPECT_EQ(source->oneShotCount(), 1u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(effect(i).object().parent(), nullptr) << "detached to the scene root";
        EXPECT_TRUE(near(effect(i).transform().position(), {0.f, 0.f, 0.f})) << "where it was when it left";
        EXPECT_TRUE(effect(i).isEmitting());
    }
    EXPECT_EQ(splashes->waterSplashesEnemy->object().parent(), boat) << "not one of the splashes";
    EXPECT_FALSE(splashes->waterSplashesEnemy->isEmitting());

    // The boat has to leave the trigger first, because the splash comes from entering it and not
    // from staying inside.
    moveBoat(kAbove);
    EXPECT_EQ(effect(0).transform().position(), (Vec3{0.f, 0.f, 0.f})) << "independent of the boat";
    // The effects are stopped so that emitting afterwards can only come from the second contact.
    effect(0).stop();
    effect(1).stop();
    moveBoat({0.f, 0.5f, 0.f});
    EXPECT_EQ(source->oneShotCount(), 2u) << "each contact replays the sound";
    EXPECT_TRUE(effect(0).isEmitting() && effect(1).isEmitting()) << "detached effects restart too";
}

TEST_F(WaterSplashesTest, OtherTriggersMakeNoSplash) {
    // The dock is a trigger of the same height and the boat overlaps it just as it did the lake;
    // what differs is the missing "Water" tag.
    moveBoat({20.f, 0.5f, 0.f});
    EXPECT_EQ(source->oneShotCount(), 0u);
    EXPECT_EQ(effect(0).object().parent(), boat);
    EXPECT_FALSE(effect(0).isEmitting());
}

TEST_F(WaterSplashesTest, DestryRemovesEveryEffectSevenSecondsLater) {
    // These references turn false once their object is destroyed, so they can be tested afterwards
    // where a plain pointer would dangle.
    engine::Ref<engine::SceneObject> a = &effect(0).object(), b = &effect(1).object(),
                                     enemy = &splashes->waterSplashesEnemy->object();
    // The method is looked up by its name as text, so the spelling must match exactly. The
    // assertion stops the test if the call is not found.
    ASSERT_TRUE(boat->getComponent<WaterSplashes>()->call("Destry"));
    // The two waits end at 6.9 and 7.1 seconds, one on each side of the delay. The enemy effect
    // must go too, although it is not in the list.
    seconds(6.9f);
    EXPECT_TRUE(a && b && enemy);
    seconds(0.2f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(enemy);
    EXPECT_TRUE(boat->activeInHierarchy());
}

TEST_F(WaterSplashesTest, MissingPiecesAreLoggedAndTheRestStillSplashes) {
    splashes->audioSource = nullptr;
    // The empty entry goes in front, so the real effects move to 1 and 2. They play only if the
    // loop carries on past the gap and the missing audio source does not end the splash early.
    splashes->waterSplashes.insert(splashes->waterSplashes.begin(), nullptr);
    engine::log::Capture log;
    moveBoat({0.f, 0.5f, 0.f});
    EXPECT_EQ(log.count("audioSource is not set"), 1);
    EXPECT_EQ(log.count("waterSplashes[0] is not set"), 1);
    EXPECT_TRUE(splashes->waterSplashes[1]->isEmitting());
    EXPECT_TRUE(splashes->waterSplashes[2]->isEmitting());
}

}  // namespace
}  // namespace game::testing
