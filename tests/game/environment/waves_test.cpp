// The four Gerstner waves and the sampler that rides its child on them.
#include <array>
#include <cmath>

#include "engine/render/gerstner_waves.h"
#include "environment_test_support.h"
#include "game/environment/WaterHeight.h"

namespace game::testing {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Checks the packed four-wave evaluation against the same waves summed one at a time, then checks
// WaterHeight, which moves and tilts its child by those waves. pack() turns an array of Wave
// values into the packed form and writeTo() stores that in a material. The fixture's tests fill
// the material, build a sampler, run frames, and compare the boat's local position and up
// direction with the reference at the time since the scene loaded.
struct Wave {
    float Q = 0, A = 0, k = 0, s = 0;
    Vec2 D;
};
using Waves = std::array<Wave, 4>;

// The waves written out one at a time, as a check on the packed four-wide evaluation.
Vec3 referenceOffset(const Waves& w, Vec2 p, float t) {
    Vec3 d;
    for (const Wave& x : w) {
        // Directions are used as given, so a longer D shortens the wave as well as enlarging the
        // sideways offset. For the first wave of kChoppy at p (3.5, -2) and t 0.75 the dot product
        // is 2.5, and theta is 1.2 * 2.5 + 1.1 * 0.75 = 3.825.
        const float theta = x.k * (x.D.x * p.x + x.D.y * p.y) + x.s * t;
        d.x += x.Q * x.A * x.D.x * std::cos(theta);
        d.y += x.A * std::sin(theta);
        d.z += x.Q * x.A * x.D.y * std::cos(theta);
    }
    return d;
}

// Subtracts the slope of each wave from an upward part fixed at 2 and normalises at the end.
// Steepness takes no part, so waves that differ only in Q share a normal. With zero amplitudes the
// sum stays (0, 2, 0), straight up.
Vec3 referenceNormal(const Waves& w, Vec2 p, float t) {
    Vec3 n{0, 2, 0};
    for (const Wave& x : w) {
        const float theta = x.k * (x.D.x * p.x + x.D.y * p.y) + x.s * t;
        n.x -= x.k * x.A * x.D.x * std::cos(theta);
        n.z -= x.k * x.A * x.D.y * std::cos(theta);
    }
    return engine::normalized(n);
}

// Transposes the waves, so that each of the first four vectors holds one parameter of all four.
// The initialisers go by position and must keep the member order of GerstnerWaves. Directions go
// two to a vector: waves 0 and 1, then 2 and 3.
engine::waves::GerstnerWaves pack(const Waves& w) {
    return {{w[0].Q, w[1].Q, w[2].Q, w[3].Q},         {w[0].A, w[1].A, w[2].A, w[3].A},
            {w[0].k, w[1].k, w[2].k, w[3].k},         {w[0].s, w[1].s, w[2].s, w[3].s},
            {w[0].D.x, w[0].D.y, w[1].D.x, w[1].D.y}, {w[2].D.x, w[2].D.y, w[3].D.x, w[3].D.y}};
}

void writeTo(engine::Material& m, const engine::waves::GerstnerWaves& g) {
    m.setVector(engine::waves::kSteepness, g.steepness);
    m.setVector(engine::waves::kAmplitude, g.amplitude);
    m.setVector(engine::waves::kFrequency, g.frequency);
    m.setVector(engine::waves::kSpeed, g.speed);
    m.setVector(engine::waves::kDirectionAB, g.directionAB);
    m.setVector(engine::waves::kDirectionCD, g.directionCD);
}

// Unnormalised, unequal directions and every parameter different, so a swapped component shows.
const Waves kChoppy{{{0.8f, 0.3f, 1.2f, 1.1f, {1.f, 0.5f}},
                     {0.5f, 0.2f, 0.7f, -0.6f, {-0.3f, 1.4f}},
                     {0.3f, 0.15f, 2.1f, 2.3f, {0.9f, -0.9f}},
                     {0.6f, 0.1f, 3.0f, 0.4f, {-1.2f, -0.2f}}}};

TEST(GerstnerWaves, SwizzlesPairEachWaveWithItsDirection) {
    const Vec4 v{1, 2, 3, 4};
    EXPECT_EQ(engine::waves::xxyy(v), (Vec4{1, 1, 2, 2}));
    EXPECT_EQ(engine::waves::zzww(v), (Vec4{3, 3, 4, 4}));
    EXPECT_EQ(WaterHeight::xxyy(v), engine::waves::xxyy(v));
    EXPECT_EQ(WaterHeight::zzww(v), engine::waves::zzww(v));
    // For t = 2 the four parts are t / 20, t, 2t and 3t.
    EXPECT_EQ(engine::waves::timeVector(2.f), (Vec4{0.1f, 2.f, 4.f, 6.f}));
}

TEST(GerstnerWaves, FourWavesMatchTheWavesTakenOneAtATime) {
    const engine::waves::GerstnerWaves g = pack(kChoppy);
    // At the origin and time 0 theta is zero for all four waves, so the sines vanish and the
    // cosines are 1: the offset is (0.1785, 0, 0.2075). The other points and times bring in
    // differing phases.
    for (Vec2 p : {Vec2{0, 0}, Vec2{3.5f, -2.f}, Vec2{-40.f, 17.f}})
        for (float t : {0.f, 0.75f, 12.f}) {
            SCOPED_TRACE(::testing::Message() << "p (" << p.x << ", " << p.y << ") t " << t);
            const Vec3 d = engine::waves::GerstnerOffset4(p, g.steepness, g.amplitude, g.frequency, g.speed,
                                                          g.directionAB, g.directionCD, t);
            const Vec3 n = engine::waves::GerstnerNormal4(p, 1.f, g.amplitude, g.frequency, g.speed, g.directionAB,
                                                          g.directionCD, t);
            EXPECT_TRUE(near(d, referenceOffset(kChoppy, p, t)));
            EXPECT_TRUE(near(n, referenceNormal(kChoppy, p, t)));
            // sampleWaves takes no intensity; its normal has to match the one for intensity 1.
            const engine::waves::WaveSample s = engine::waves::sampleWaves(g, p, t);
            EXPECT_TRUE(near(s.offset, d));
            EXPECT_TRUE(near(s.normal, n));
        }
}

TEST(GerstnerWaves, IntensityTiltsTheNormalButLeavesItsUpwardPartAtTwo) {
    const engine::waves::GerstnerWaves g = pack(kChoppy);
    const Vec2 p{1.f, 2.f};
    // Already normalised, so it is scaled by 2 / n1.y below to recover x and z as they were
    // before. The division is sound because the waves leave y at 2 until the normalising.
    const Vec3 n1 = referenceNormal(kChoppy, p, 0.f);
    const Vec3 n3 =
        engine::waves::GerstnerNormal4(p, 3.f, g.amplitude, g.frequency, g.speed, g.directionAB, g.directionCD, 0.f);
    // Unnormalised, n1 is (x, 2, z); with intensity 3 it is (3x, 2, 3z).
    const Vec3 raw1 = n1 * (2.f / n1.y);
    EXPECT_TRUE(near(n3, engine::normalized(Vec3{3.f * raw1.x, 2.f, 3.f * raw1.z})));
}

class WaterHeightTest : public EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        waterMaterial = material("Water");
        water = &object("Water");
        waterRenderer = &renderer(*water, {"Water"});
    }
    /// A sampler at POSITION on the water, with a child "Boat" unless told otherwise.
    WaterHeight& sampler(Vec3 position, bool withChild = true) {
        engine::SceneObject& s = object("Sampler", position);
        if (withChild) boat = &object("Boat", {}, &s);
        auto& h = s.addComponent<WaterHeight>();
        // The sampler takes its material from this field in a later frame, so a test can still
        // clear it after this call.
        h.targetMr = waterRenderer;
        return h;
    }
    float t() const { return static_cast<float>(engine.time().timeSinceLevelLoad()); }
    Vec3 boatUp() const { return boat->transform().localRotation() * Vec3::up(); }

    engine::MaterialPtr waterMaterial;
    engine::SceneObject* water = nullptr;
    engine::MeshRenderer* waterRenderer = nullptr;
    engine::SceneObject* boat = nullptr;
};

TEST_F(WaterHeightTest, TheChildRidesTheWavesAtTheSamplersOwnPoint) {
    const Wave calm{};
    struct Case {
        const char* name;
        Waves waves;
        float waterScaleY;
        Vec3 at;
    };
    Waves flat = kChoppy;
    for (Wave& w : flat) w.A = 0.f;
    Waves rolling = kChoppy;
    for (Wave& w : rolling) w.Q = 0.f;
    const Case cases[] = {
        {"four waves", kChoppy, 1.f, {3.f, 0.f, -2.f}},
        {"only the vertical part follows the water's y scale", kChoppy, 2.5f, {-7.f, 4.f, 11.f}},
        {"zero amplitudes: at the origin and upright", flat, 1.f, {2.f, 0.f, 5.f}},
        {"zero steepness: vertical motion only, still tilted", rolling, 1.f, {1.f, 0.f, 1.f}},
        {"one wave", {{{1.f, 0.4f, 1.f, 0.f, {1.f, 0.f}}, calm, calm, calm}}, 1.f, {0.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeTo(*waterMaterial, pack(c.waves));
        water->transform().setLocalScale({1.f, c.waterScaleY, 1.f});
        WaterHeight& h = sampler(c.at);
        // Only the sampler's x and z choose the point on the water. The second case stands at y =
        // 4, and the expected local position shows no trace of that height.
        const Vec2 p{c.at.x, c.at.z};
        for (int frame = 0; frame < 3; ++frame) {
            engine.frame(kDt);
            Vec3 d = referenceOffset(c.waves, p, t());
            d.y *= c.waterScaleY;
            EXPECT_TRUE(near(boat->transform().localPosition(), d));
            EXPECT_TRUE(near(boatUp(), referenceNormal(c.waves, p, t())));
        }
        const Vec3 now = boat->transform().localPosition();
        // The first wave is enough to tell the cases apart: only the flat set has zero amplitude
        // there and only the rolling set zero steepness. Products with zero are exact, so those
        // positions are compared without a tolerance.
        if (c.waves[0].A == 0.f) {
            EXPECT_EQ(now, Vec3{});
            EXPECT_TRUE(near(boatUp(), Vec3::up(), 1e-6f));
        }
        if (c.waves[0].Q == 0.f) {
            EXPECT_EQ(now.x, 0.f);
            EXPECT_EQ(now.z, 0.f);
            EXPECT_NE(now.y, 0.f);
            EXPECT_FALSE(near(boatUp(), Vec3::up(), 1e-3f)) << "the normal does not depend on steepness";
        }
        // The cases share one water and one material, so the old sampler goes before the next is
        // built. sampler() then points boat at the new child.
        engine.destroy(h.object());
        engine.frame(kDt);
    }
}

TEST_F(WaterHeightTest, OneWaveGivesTheTextbookOffsetAndNormal) {
    const float A1 = 0.4f;
    writeTo(*waterMaterial, pack({{{1.f, A1, 1.f, 0.f, {1.f, 0.f}}, {}, {}, {}}}));
    sampler({0, 0, 0});
    // With speed 0 at the origin theta stays 0 in both frames. The offset is (0.4, 0, 0), and the
    // normal (-0.4, 2, 0) normalises to about (-0.196, 0.981, 0).
    frames(2);
    EXPECT_TRUE(near(boat->transform().localPosition(), {A1, 0.f, 0.f}, 1e-6f));
    EXPECT_TRUE(near(boatUp(), engine::normalized(Vec3{-A1, 2.f, 0.f}), 1e-6f));
}

TEST_F(WaterHeightTest, TimeIsTheScenesScaledTimeAndStandsStillAtTimeScaleZero) {
    writeTo(*waterMaterial, pack(kChoppy));
    sampler({1.f, 0.f, 2.f});
    frames(10);
    const Vec3 before = boat->transform().localPosition();
    engine.time().setTimeScale(0.f);
    frames(10);
    EXPECT_EQ(boat->transform().localPosition(), before);
    engine.time().setTimeScale(1.f);
    engine.frame(kDt);
    EXPECT_NE(boat->transform().localPosition(), before);
}

TEST_F(WaterHeightTest, TheWaveClockStartsAgainWithEachScene) {
    writeTo(*waterMaterial, pack(kChoppy));
    // Takes the first scene's clock 3 s on. The new scene is sampled less than 1 s after its load,
    // so using the running total would place the boat elsewhere.
    seconds(3.f);
    engine::SceneObject* rider = nullptr;
    engine.loadScene("Harbour", [&](engine::Scene& scene) {
        engine::SceneObject& w = scene.createObject("Water");
        auto& r = w.addComponent<engine::MeshRenderer>();
        r.materialNames.push_back({"Water"});
        engine::SceneObject& s = scene.createObject("Sampler");
        rider = &scene.createObject("Boat", &s);
        s.addComponent<WaterHeight>().targetMr = &r;
        return true;
    });
    frames(2);
    ASSERT_NE(rider, nullptr);
    const float sinceLoad = static_cast<float>(engine.time().timeSinceLevelLoad());
    ASSERT_LT(sinceLoad, 1.f);
    EXPECT_TRUE(near(rider->transform().localPosition(), referenceOffset(kChoppy, {0, 0}, sinceLoad)));
}

TEST_F(WaterHeightTest, FollowsEditsOfTheWaveVectorsButNotASwapOfTheMaterial) {
    writeTo(*waterMaterial, pack(kChoppy));
    sampler({0, 0, 0});
    engine.frame(kDt);
    Waves higher = kChoppy;
    for (Wave& w : higher) w.A *= 2.f;
    writeTo(*waterMaterial, pack(higher));
    engine.frame(kDt);
    EXPECT_TRUE(near(boat->transform().localPosition(), referenceOffset(higher, {0, 0}, t())));

    engine::MaterialPtr still = material("StillWater");
    waterRenderer->setSharedMaterial(still);  // all zero: would put the boat at the origin
    engine.frame(kDt);
    // Still the doubled waves: the sampler keeps the material it took first and does not ask the
    // renderer again.
    EXPECT_TRUE(near(boat->transform().localPosition(), referenceOffset(higher, {0, 0}, t())));
}

TEST_F(WaterHeightTest, WithoutAChildNothingHappensAndNothingIsLogged) {
    writeTo(*waterMaterial, pack(kChoppy));
    engine::log::Capture log;
    WaterHeight& h = sampler({0, 0, 0}, false);
    frames(5);
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(h.transform().localPosition(), Vec3{});
}

TEST_F(WaterHeightTest, AMissingWaterIsLoggedOnceNamingTheField) {
    engine::log::Capture log;
    WaterHeight& h = sampler({0, 0, 0});
    h.targetMr = nullptr;
    frames(5);
    EXPECT_EQ(log.errors(), 1);
    EXPECT_EQ(log.count("targetMr"), 1);
    EXPECT_EQ(boat->transform().localPosition(), Vec3{});

    WaterHeight& late = sampler({0, 0, 0});  // the water is removed after the sampler took its material
    frames(1);
    engine.destroy(*water);
    log.clear();
    frames(5);
    // Both samplers are on objects named Sampler and both now lack their water, yet only one error
    // appears: the first made its report before the log was cleared.
    EXPECT_EQ(log.errors(), 1);
    EXPECT_EQ(log.count("WaterHeight on Sampler: targetMr"), 1);
    EXPECT_TRUE(late.isActiveAndEnabled());
}

}  // namespace
}  // namespace game::testing
