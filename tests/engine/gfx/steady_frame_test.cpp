// Drawing a steady frame allocates nothing (counted on the drawing thread: the rasteriser's threads are not ours).
#include "engine/gfx/text_overlay.h"
#include "engine/render/camera.h"
#include "engine/render/gerstner_waves.h"
#include "engine/render/light.h"
#include "engine/render/line_mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "tests/engine/gfx/gfx_test_support.h"
#include "tests/support/counting_allocator.h"

namespace {

using namespace engine;

// Fills one scene with sky, fog, opaque and transparent meshes, water, a line strip, particles,
// two lights, two cameras and developer text. It draws that scene 400 times so that buffers and
// particle counts settle, then renders thirty more frames under an allocation counter. The scene
// is not changed between the warm-up and the count, so whatever is counted comes from rendering
// itself.
class SteadyFrameTest : public gfxtest::GfxTest {};

TEST_F(SteadyFrameTest, DrawingEveryKindOfThingAllocatesNothingOnceWarm) {
    MaterialPtr sky = render.materials().create("Sky", "Sky");
    sky->setColor("_TopColor", {0.2f, 0.4f, 0.8f, 1.f});
    render.environment().setSkyMaterial(MaterialAsset{"Sky"});
    Fog fog;
    fog.enabled = true;
    render.environment().setFog(fog);
    render.materials().create("Stone")->setColor(Color::gray());
    render.materials().create("Glass")->setBlend(BlendMode::Transparent);
    MaterialPtr sea = render.materials().create("Sea", "Water");
    sea->setVector(waves::kAmplitude, {0.5f, 0.3f, 0.2f, 0.1f});
    sea->setVector(waves::kFrequency, {0.2f, 0.3f, 0.4f, 0.5f});
    // The forty objects form a grid eight wide and five high at depth 12. For example i = 13 lands
    // at x = 5 - 4 = 1 and y = 1 - 2 = -1.
    for (int i = 0; i < 40; ++i) {
        auto& o = make("Stone" + std::to_string(i));
        o.transform().setPosition({float(i % 8) - 4.f, float(i / 8) - 2.f, 12.f});
        auto& r = o.addComponent<MeshRenderer>();
        r.meshAsset = {i % 2 ? "box" : "lowsphere"};
        // Multiples of five are glass, so eight of the forty are transparent. Both meshes get
        // some, since i = 0 is an even lowsphere and i = 5 an odd box.
        r.materialNames = {{i % 5 ? "Stone" : "Glass"}};
    }
    auto& water = make("Sea");
    water.transform().setPosition({0, -3, 20});
    auto& w = water.addComponent<MeshRenderer>();
    w.meshAsset = {"grid"};
    w.materialNames = {{"Sea"}};
    auto& lines = make("Lines").addComponent<LineMesh>();
    lines.points = {{-2, 2, 8}, {2, 2, 8}, {2, 3, 8}};
    auto& smoke = make("Smoke");
    smoke.transform().setPosition({0, 0, 10});
    smoke.addComponent<ParticleEffect>().maxParticles = 200;
    make("Sun").addComponent<Light>();
    auto& lamp = make("Lamp");
    lamp.transform().setPosition({0, 1, 9});
    lamp.addComponent<Light>().lightType = LightType::Point;
    make("Eye").addComponent<Camera>();
    auto& overlay = make("Overlay").addComponent<Camera>();
    overlay.priority = 1.f;
    overlay.clearMode = CameraClear::Depth;
    overlay.viewportRect = {0.6f, 0.6f, 0.4f, 0.4f};
    graphics.setDebugDraw(true);
    graphics.showDeveloperText(true);
    graphics.developerText().setText("frame 16.7 ms\ndraw calls 9");

    // Warm: the particles reach their steady count and every buffer its size.
    for (int i = 0; i < 400; ++i) draw();
    long allocations = 0;
    {
        // The counter has its own scope and is read before that scope ends, so nothing the
        // expectations below may allocate is included.
        testsupport::AllocationCounter counter;
        for (int i = 0; i < 30; ++i) {
            target.bind();
            graphics.render(engine, kWidth, kHeight);
        }
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    // These two checks keep the zero from being hollow: a scene that drew nothing would allocate
    // nothing either.
    EXPECT_GT(graphics.stats().objectsDrawn, 40);
    EXPECT_GT(graphics.stats().particles, 0);
    EXPECT_EQ(log.errors(), 0);
}

}  // namespace
