/*
 * Builds a scene from JSON text with ContentLibrary and reads the component fields back, so that
 * the registered type and field names, the enum spellings and the conversion from text to values
 * are tested together. The types must be in the engine's registry before the build, which the
 * RenderTest constructor sees to. The checks then find objects by name in the local scene and
 * compare their fields with the text.
 */
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/content_library.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using namespace engine;

class RenderTypesTest : public rendertest::RenderTest {};

TEST_F(RenderTypesTest, SceneFilesSetEveryRenderingComponent) {
    registerRenderTypes(engine.registry());  // a second call changes nothing
    for (const char* name : {"Camera", "Light", "MeshRenderer", "SkinnedMeshRenderer", "LineMesh", "ParticleEffect"})
        EXPECT_NE(engine.registry().find(name), nullptr) << name;
    // Registration has run twice by now, so a count of four also shows that the second run did not
    // append the fields again.
    EXPECT_EQ(engine.registry().find("MeshRenderer")->fields.size(), 4u);

    // The scene text is passed in directly and names no prefab, so the library can have a root
    // that does not exist.
    ContentLibrary lib(engine, "/nonexistent");
    Scene scene(engine, "S", -1);
    ASSERT_TRUE(lib.buildFromText(R"({"name": "S", "objects": [
        {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 45, "priority": 2, "clearMode": "Depth",
                                        "cullingMask": 65536},
                                       {"type": "Light", "lightType": "Spot", "colour": [1, 0.5, 0], "intensity": 2}]},
        {"name": "Gun", "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": ["Metal", "Glass"],
                                        "castShadows": false},
                                       {"type": "SkinnedMeshRenderer", "mesh": "capsule", "rootBone": "@Eye"}]},
        {"name": "Rope", "components": [{"type": "LineMesh", "points": [[0, 0, 0], [0, 1, 0]], "topology": "LineList"},
                                        {"type": "ParticleEffect", "looping": false, "maxParticles": 50,
                                         "startColour": [1, 1, 1, 0.5]}]}
    ]})",
                                  "render.json", scene))
        << lib.errors()[0].text();
    auto* cam = scene.find("Eye")->getComponent<Camera>();
    EXPECT_EQ(cam->fieldOfView, 45.f);
    EXPECT_EQ(cam->priority, 2.f);
    EXPECT_EQ(cam->clearMode, CameraClear::Depth);
    // The mask 65536 is 1 << 16: layer 16 is drawn, and layer 0, whose bit is clear, is not.
    EXPECT_TRUE(cam->drawsLayer(16));
    EXPECT_FALSE(cam->drawsLayer(0));
    auto* light = scene.find("Eye")->getComponent<Light>();
    EXPECT_EQ(light->lightType, LightType::Spot);
    EXPECT_EQ(light->colour, (Color{1, 0.5f, 0, 1}));
    // Intensity 2 scales the colour but not alpha: 1, 0.5 and 0 become 2, 1 and 0, and alpha stays
    // 1.
    EXPECT_EQ(light->radiance(), (Color{2, 1, 0, 1}));
    auto* gun = scene.find("Gun")->getComponent<MeshRenderer>();
    EXPECT_EQ(gun->meshAsset.name, "cylinder");
    ASSERT_EQ(gun->materialCount(), 2u);
    EXPECT_EQ(gun->materialNames[1].name, "Glass");
    EXPECT_FALSE(gun->castShadows);
    EXPECT_EQ(scene.find("Gun")->getComponent<SkinnedMeshRenderer>()->rootBone.get(), scene.find("Eye"));
    EXPECT_EQ(scene.find("Rope")->getComponent<LineMesh>()->topology, LineTopology::LineList);
    auto* fx = scene.find("Rope")->getComponent<ParticleEffect>();
    EXPECT_FALSE(fx->looping);
    EXPECT_EQ(fx->maxParticles, 50);
    EXPECT_EQ(fx->startColour.a, 0.5f);
}

}  // namespace
