// The rain mesh, the rainy sky switch and the weather scrollbar.
#include "game/environment/Rain.h"

#include <cmath>

#include "engine/render/environment.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/gui.h"
#include "engine/ui/screen.h"
#include "environment_test_support.h"
#include "game/environment/RainySetting.h"
#include "game/environment/WeatherDemo.h"

namespace game::testing {
namespace {

using engine::Color;
using engine::MeshTopology;
using engine::Vec3;

// One square of points goes through all three kinds, so a row of the table needs to hold just what
// depends on the kind: topology, indices and segment count. Positions, colours, uvs, normals and
// bounds are expected to be the same for each.
TEST(RainCreateLine, EachKindGivesItsIndicesAndTopology) {
    const std::vector<Vec3> square{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 3}};
    struct Case {
        LineMeshType type;
        MeshTopology topology;
        std::vector<uint32_t> indices;
        size_t segments;
    };
    // Four points give a strip 3 segments. A ring keeps the strip topology and closes itself by
    // repeating index 0, so 5 indices give 4 segments. Lines takes the points in pairs, (0,1) and
    // (2,3), which leaves 2 segments and no link from 1 to 2.
    const Case cases[] = {
        {LineMeshType::LineStrip, MeshTopology::LineStrip, {0, 1, 2, 3}, 3},
        {LineMeshType::Ring, MeshTopology::LineStrip, {0, 1, 2, 3, 0}, 4},
        {LineMeshType::Lines, MeshTopology::LineList, {0, 1, 2, 3}, 2},
    };
    const Color tint{0.2f, 0.4f, 0.6f, 0.8f};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto mesh = Rain::CreateLine(square, c.type, tint);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->topology, c.topology);
        EXPECT_EQ(mesh->indices, c.indices);
        EXPECT_EQ(mesh->primitiveCount(), c.segments);
        EXPECT_EQ(mesh->positions, square);
        EXPECT_EQ(mesh->colours, std::vector<Color>(4, tint));
        // Each uv is the point's x and y plus 0.5, with z dropped: (0, 2, 3) becomes (0.5, 2.5).
        // The values follow position, so they run past 1.
        EXPECT_EQ(mesh->uvs, (std::vector<engine::Vec2>{{0.5f, 0.5f}, {1.5f, 0.5f}, {1.5f, 2.5f}, {0.5f, 2.5f}}));
        // The third entry is (0, 2, 3) − (1, 2, 0) = (−1, 0, 3). The last point gets (0, 1, 0) for
        // a ring as well, although its closing segment runs back to point 0.
        EXPECT_EQ(mesh->normals, (std::vector<Vec3>{{1, 0, 0}, {0, 2, 0}, {-1, 0, 3}, {0, 1, 0}}))
            << "to the next point, unnormalised; up for the last";
        // The upper bound takes its z of 3 from the last point alone, so bounds that missed a
        // point would show here.
        EXPECT_EQ(mesh->bounds.min, (Vec3{0, 0, 0}));
        EXPECT_EQ(mesh->bounds.max, (Vec3{1, 2, 3}));
        EXPECT_TRUE(mesh->validate("test"));
    }
}

TEST(RainCreateLine, TwoMPointsAsLinesDrawMSeparateSegments) {
    std::vector<Vec3> points;
    // Fourteen points pair up into seven segments, half of what a reader used to strips might
    // expect.
    for (int i = 0; i < 14; ++i) points.push_back({static_cast<float>(i), 0, 0});
    auto mesh = Rain::CreateLine(points, LineMeshType::Lines, Color::white());
    EXPECT_EQ(mesh->primitiveCount(), 7u);
    EXPECT_EQ(Rain::CreateLine({}, LineMeshType::Ring, Color::white())->indices.size(), 1u)
        << "a ring of nothing still has its closing index";
}

class RainTest : public EnvironmentTest {
protected:
    // The drop count is set after the component is added and still counts, because the mesh is not
    // built until the next frame. Fields changed between this call and that frame shape the mesh
    // too. Each call makes a new object and points shower at the newest renderer.
    Rain& rain(int32_t drops) {
        engine::SceneObject& o = object("Rain");
        shower = &renderer(o, {"RainLines"});
        auto& r = o.addComponent<Rain>();
        r.RainNum = drops;
        return r;
    }
    engine::MeshRenderer* shower = nullptr;
};

TEST_F(RainTest, DefaultDropsStartOnTheDiscAndEndTenUnitsUp) {
    Rain& r = rain(100);
    EXPECT_EQ(r.Radius, 5.f);
    EXPECT_EQ(r.RandomRadius, 0.5f);
    EXPECT_EQ(r.FromDir, (Vec3{0, 10, 0}));
    // This frame builds the mesh; the fields above were read while they still held their defaults.
    engine.frame(kDt);
    const auto& mesh = r.mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(shower->mesh(), mesh) << "the renderer on the same object shows it";
    // Each drop owns two vertices, its start at 2i and its end at 2i + 1, so 100 drops make 200
    // vertices and 100 line segments.
    ASSERT_EQ(mesh->vertexCount(), 200u);
    EXPECT_EQ(mesh->topology, MeshTopology::LineList);
    EXPECT_EQ(mesh->primitiveCount(), 100u);
    EXPECT_EQ(mesh->colours, std::vector<Color>(200, Color::white()));
    float widest = 0.f;
    for (size_t i = 0; i < 100; ++i) {
        const Vec3 start = mesh->positions[2 * i];
        const Vec3 end = mesh->positions[2 * i + 1];
        EXPECT_EQ(start.y, 0.f);
        // The small allowance covers rounding when the radius is turned into x and z; the height
        // is compared exactly because nothing random goes into it.
        EXPECT_LE(std::hypot(start.x, start.z), 5.f + 1e-5f);
        EXPECT_FLOAT_EQ(end.y, 10.f);
        // An end is its start plus FromDir plus a sideways offset of at most RandomRadius, so the
        // offset is measured from the drop's own start and not from the centre.
        EXPECT_LE(std::hypot(end.x - start.x, end.z - start.z), 0.5f + 1e-5f);
        widest = std::max(widest, std::hypot(start.x, start.z));
    }
    // Random placement will not upset this: even with radii drawn evenly from 0 to 5, the chance
    // of all 100 drops landing within 3 is 0.6 to the power 100.
    EXPECT_GT(widest, 3.f) << "spread over the disc, not bunched at its centre";
}

TEST_F(RainTest, NoDropsGiveAnEmptyMeshAndNegativeCountsAreLogged) {
    Rain& none = rain(0);
    engine.frame(kDt);
    ASSERT_NE(none.mesh(), nullptr);
    EXPECT_EQ(none.mesh()->vertexCount(), 0u);
    EXPECT_EQ(none.mesh()->primitiveCount(), 0u);

    // Capturing begins after the zero-drop frame, and the zero-drop object lives on through the
    // next one, so the count below also relies on it not reporting a negative number.
    engine::log::Capture log;
    Rain& negative = rain(-3);
    engine.frame(kDt);
    EXPECT_EQ(log.count("RainNum is -3"), 1);
    // A negative count ends like zero: a mesh exists but holds no vertices, so code reading mesh()
    // after the first frame meets no null here.
    ASSERT_NE(negative.mesh(), nullptr);
    EXPECT_EQ(negative.mesh()->vertexCount(), 0u);
}

TEST_F(RainTest, TheFieldsShapeEveryDrop) {
    Rain& r = rain(3);
    // With both radii at zero nothing random is left, which lets the positions be compared
    // exactly: each drop runs from the origin to FromDir. The negative y shows that drops may also
    // point downwards.
    r.Radius = 0.f;
    r.RandomRadius = 0.f;
    r.FromDir = {1, -4, 2};
    engine.frame(kDt);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.mesh()->positions[2 * i], (Vec3{}));
        EXPECT_EQ(r.mesh()->positions[2 * i + 1], (Vec3{1, -4, 2}));
    }
}

class RainySettingTest : public EnvironmentTest {
protected:
    // The holder stays inactive while its fields are filled, because RainySetting acts on
    // activation and would otherwise run with empty names. The particles start inactive too, so a
    // test can see them being switched on.
    void SetUp() override {
        EnvironmentTest::SetUp();
        material("StormSky");
        material("ClearSky");
        material("WaterBase")->setColor("_BaseColor", {0.1f, 0.2f, 0.3f, 1.f});
        particles = &object("RainParticles", {}, nullptr, false);
        holder = &object("Weather", {}, nullptr, false);
        setting = &holder->addComponent<RainySetting>();
        setting->skyboxrainy.name = "StormSky";
        setting->NotRainy.name = "ClearSky";
        setting->waterBase.name = "WaterBase";
        setting->rainyParticles = particles;
    }
    std::string sky() { return services.render().environment().skyMaterialName(); }

    engine::SceneObject* particles = nullptr;
    engine::SceneObject* holder = nullptr;
    RainySetting* setting = nullptr;
};

TEST_F(RainySettingTest, RainySwitchesTheSkyAndTheParticlesOn) {
    // The flag has to be set before setActive, since the sky and particles change inside that
    // call; no frame is run before the checks.
    setting->rainy = true;
    engine::log::Capture log;
    holder->setActive(true);
    EXPECT_EQ(sky(), "StormSky");
    EXPECT_TRUE(particles->activeSelf());
    EXPECT_EQ(log.count("_BaseColor (0.1, 0.2, 0.3, 1)"), 1) << "the water's base colour goes to the log";
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(RainySettingTest, DryWeatherOnlySwitchesTheSkyAndAppliesAtEveryActivation) {
    // Both starting states are tried because one alone could not tell "left as they are" from
    // "switched off" or "switched on".
    for (bool particlesOn : {false, true}) {
        SCOPED_TRACE(particlesOn);
        particles->setActive(particlesOn);
        setting->rainy = false;
        holder->setActive(true);
        EXPECT_EQ(sky(), "ClearSky");
        EXPECT_EQ(particles->activeSelf(), particlesOn) << "the rain particles are left as they are";
        holder->setActive(false);
    }
    // The same component is activated twice more with the flag changed in between, so the choice
    // must be read anew each time. The particles are on by now, and going back to dry weather does
    // not turn them off.
    setting->rainy = true;
    holder->setActive(true);
    EXPECT_EQ(sky(), "StormSky");
    holder->setActive(false);
    setting->rainy = false;
    holder->setActive(true);
    EXPECT_EQ(sky(), "ClearSky");
    EXPECT_TRUE(particles->activeSelf());
}

class WeatherDemoTest : public EnvironmentTest {
protected:
    // The scales and the rain alpha of 0.8 are deliberately not 1, so the tests can tell a value
    // multiplied onto the scene's own from one that replaces it.
    void SetUp() override {
        EnvironmentTest::SetUp();
        engine::Screen::setSize(1000, 500);
        material("RainLines")->setColor(Color{0.9f, 0.9f, 1.f, 0.8f});
        material("Ocean");
        sky = material("Sky");
        services.render().environment().setSkyMaterial(engine::MaterialAsset{"Sky"});
        rainRoot = &object("RainRoot");
        rainRoot->transform().setLocalScale(kRainScale);
        engine::SceneObject& r = object("Rain", {}, rainRoot);
        rainRenderer = &renderer(r, {"RainLines"});
        rainBehaviour = &r.addComponent<Rain>();
        thunder = &object("Thunder").addComponent<engine::ParticleEffect>();
        water = &object("Water");
        water->transform().setLocalScale({3.f, 0.5f, 4.f});
        waterRenderer = &renderer(*water, {"Ocean"});
        demo = &object("Weather").addComponent<WeatherDemo>();
        demo->rainScr = rainBehaviour;
        demo->ThunderParticleSys = thunder;
        demo->WaveMeshRenderer = waterRenderer;
    }
    // The screen size is shared by the whole process and outlives the fixture, so it is put back
    // for the tests that follow.
    void TearDown() override { engine::Screen::setSize(1280, 720); }

    static constexpr Vec3 kRainScale{2.f, 1.f, 0.5f};
    engine::MaterialPtr sky;
    engine::SceneObject* rainRoot = nullptr;
    engine::MeshRenderer* rainRenderer = nullptr;
    Rain* rainBehaviour = nullptr;
    engine::ParticleEffect* thunder = nullptr;
    engine::SceneObject* water = nullptr;
    engine::MeshRenderer* waterRenderer = nullptr;
    WeatherDemo* demo = nullptr;
};

TEST_F(WeatherDemoTest, TheScrollbarValueDrivesRainThunderWaterAndSky) {
    engine::ScrollbarCall seen;
    // Returning the value unchanged lets the handler record the call without moving the scrollbar.
    engine::setScrollbarHandler([&](const engine::ScrollbarCall& c) {
        seen = c;
        return c.value;
    });
    engine.frame(kDt);  // start, then fair weather
    // The handler holds a reference to the local variable seen, so it must not stay installed
    // after this test. Removing it also leaves the later drags to dragNextScrollbar.
    engine::setScrollbarHandler({});
    // The area leaves a margin of 5% on each side: for 1000 by 500 it starts at (50, 25) and
    // measures 900 by 450.
    EXPECT_EQ(seen.area, (engine::Rect{50.f, 25.f, 900.f, 450.f}));
    EXPECT_EQ(seen.thumbSize, 0.01f);
    EXPECT_EQ(seen.leftValue, 0.f);
    EXPECT_EQ(seen.rightValue, 1.f);
    EXPECT_FALSE(thunder->object().activeSelf()) << "switched off at start";

    const Color sunnyBubble{0.7f, 0.7f, 0.8f, 1.f}, cloudyBubble{0.5f, 0.5f, 0.5f, 1.f};
    const Color sunnyWater{0.3f, 0.3f, 0.5f, 1.f}, cloudyWater{0.2f, 0.2f, 0.2f, 1.f};
    // 0.8 and 0.81 straddle the thunder threshold, which is strict: at exactly 0.8 the thunder is
    // still off.
    for (float v : {0.f, 0.5f, 0.8f, 0.81f, 1.f}) {
        SCOPED_TRACE(v);
        engine::dragNextScrollbar(v);
        engine.frame(kDt);  // the scrollbar sets the value at the end of this frame…
        EXPECT_FLOAT_EQ(sky->getFloat("_FadeRate"), v);
        EXPECT_FLOAT_EQ(water->transform().localScale().y, 0.5f * v);
        EXPECT_EQ(water->transform().localScale().x, 3.f);
        EXPECT_EQ(water->transform().localScale().z, 4.f);
        engine.frame(kDt);  // …and the next frame step applies it
        // The factor falls from 11 at v = 0 to 1 at v = 1. At v = 0.5 it is 6, so the root's scale
        // (2, 1, 0.5) becomes (12, 6, 3).
        EXPECT_TRUE(near(rainRoot->transform().localScale(), kRainScale * ((1.f - v) * 10.f + 1.f)));
        // Alpha is the material's original 0.8 times v, not its current alpha times v; compounding
        // would stick at zero after the first pass of the loop.
        EXPECT_NEAR(rainRenderer->material()->color().a, 0.8f * v, 1e-6f);
        EXPECT_EQ(rainRenderer->material()->color().r, 0.9f);
        EXPECT_EQ(thunder->object().activeSelf(), v > 0.8f);
        EXPECT_TRUE(
            near(waterRenderer->material()->getColor("_BubbleColor"), engine::lerp(sunnyBubble, cloudyBubble, v)));
        EXPECT_TRUE(near(waterRenderer->material()->getColor("_WaterColor"), engine::lerp(sunnyWater, cloudyWater, v)));
    }
}

TEST_F(WeatherDemoTest, FairWeatherAtFirstHidesTheRainAndFlattensTheWater) {
    engine.frame(kDt);
    EXPECT_EQ(rainRenderer->material()->color().a, 0.f);
    EXPECT_TRUE(near(rainRoot->transform().localScale(), kRainScale * 11.f));
    EXPECT_FALSE(thunder->object().activeSelf());
    EXPECT_EQ(sky->getFloat("_FadeRate"), 0.f);
    EXPECT_EQ(water->transform().localScale().y, 0.f);
    EXPECT_TRUE(near(waterRenderer->material()->getColor("_WaterColor"), {0.3f, 0.3f, 0.5f, 1.f}));
    EXPECT_FALSE(services.render().materials().find("Ocean")->hasColor("_WaterColor"))
        << "the water's own copy changes, not the shared material";
}

TEST_F(WeatherDemoTest, MissingPiecesAreLoggedOnceAndTheRestStillWorks) {
    demo->rainScr = nullptr;
    demo->ThunderParticleSys = nullptr;
    engine::log::Capture log;
    engine.frame(kDt);
    // One drag is enough for the five frames: the value stays at 0.9 afterwards, which gives a
    // water height of 0.5 × 0.9 = 0.45.
    engine::dragNextScrollbar(0.9f);
    frames(5);
    EXPECT_EQ(log.count("rainScr is not set"), 1);
    EXPECT_EQ(log.count("ThunderParticleSys is not set"), 1);
    EXPECT_FLOAT_EQ(sky->getFloat("_FadeRate"), 0.9f);
    EXPECT_FLOAT_EQ(water->transform().localScale().y, 0.45f);
}

}  // namespace
}  // namespace game::testing
