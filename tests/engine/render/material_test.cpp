/*
 * Checks how materials store named properties, how mesh renderers and the environment turn
 * material names into instances, and how fog thickens with distance. The central rule is sharing:
 * a name resolves to one instance in the library, and a renderer gets a private copy of a slot
 * when material() or materials() is called. Writing to the shared instance therefore reaches every
 * user without a copy. Unknown names resolve to a logged fallback until they are defined.
 * Environment settings reach the environment through apply(), so tests set the fields first and
 * then call it.
 */
#include "engine/render/material.h"

#include <nlohmann/json.hpp>

#include "engine/render/environment_settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/field_json.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using namespace engine;

class MaterialTest : public rendertest::RenderTest {
protected:
    // Makes an object with a box mesh and one material slot per name. The names need not exist
    // yet, since tests also use this to see what an undefined one does.
    MeshRenderer& renderer(const std::string& name, std::vector<std::string> materials) {
        auto& r = make(name).addComponent<MeshRenderer>();
        r.meshAsset = {"box"};
        for (auto& m : materials) r.materialNames.push_back({m});
        return r;
    }
};

TEST(Material, PropertiesAreReadAndWrittenByNameWithDefaultsForMissingOnes) {
    Material m("Water", "Water");
    EXPECT_FALSE(m.hasVector("_GAmplitude"));
    // Reading a missing property gives zero for its kind and is not an error, so hasVector is the
    // way to tell a missing vector from one that holds zeros.
    EXPECT_EQ(m.getVector("_GAmplitude"), Vec4{});
    EXPECT_EQ(m.getFloat("_FadeRate"), 0.f);
    EXPECT_EQ(m.getColor("_BubbleColor"), Color::clear());
    EXPECT_TRUE(m.getTexture("_MainTex").empty());
    // The exception to zero defaults: a missing named colour reads as clear, while color() falls
    // back to white.
    EXPECT_EQ(m.color(), Color::white()) << "the main colour defaults to white";

    m.setVector("_GAmplitude", {1, 2, 3, 4});
    m.setVector("_GAmplitude", {5, 6, 7, 8});
    m.setFloat("_FadeRate", 0.5f);
    m.setColor("_BubbleColor", Color::red());
    // Without a name the colour goes to _Color, as the lookup by that name further down confirms.
    m.setColor(Color::blue());
    m.setTexture("_EmissionMap", {"tank2"});
    m.setMainTexture({"tank1"});

    EXPECT_EQ(m.getVector("_GAmplitude"), (Vec4{5, 6, 7, 8}));
    // The two colours set above are not counted here either, so colours are kept apart from
    // vectors although both have four components.
    EXPECT_EQ(m.vectors().size(), 1u) << "setting again replaces, it does not add";
    EXPECT_EQ(m.getFloat("_FadeRate"), 0.5f);
    EXPECT_EQ(m.getColor("_BubbleColor"), Color::red());
    EXPECT_EQ(m.color(), Color::blue());
    EXPECT_EQ(m.getColor("_Color"), Color::blue());
    EXPECT_EQ(m.getTexture("_EmissionMap").name, "tank2");
    EXPECT_EQ(m.mainTexture().name, "tank1");
    // Kinds are separate: a number does not answer for a vector of the same name.
    EXPECT_FALSE(m.hasFloat("_GAmplitude"));
    EXPECT_FALSE(m.hasVector("_FadeRate"));
}

TEST_F(MaterialTest, ACopyIsTheRenderersOwnWhileTheSharedOneReachesEveryOtherRenderer) {
    MaterialPtr water = render.materials().create("Water", "Water");
    water->setFloat("_SurfaceHeight", 1.f);
    auto& a = renderer("A", {"Water"});
    auto& b = renderer("B", {"Water"});
    // sharedMaterial() hands out the library's instance without copying. These checks have to come
    // before material() is called, which changes what it returns for this renderer.
    EXPECT_EQ(a.sharedMaterial(), water);
    EXPECT_EQ(b.sharedMaterial(), water);

    // The first call clones the slot's shared material and puts the clone in the slot. Later calls
    // return that same clone, so values written to it persist.
    MaterialPtr copy = a.material();
    ASSERT_NE(copy, water);
    EXPECT_EQ(copy->getFloat("_SurfaceHeight"), 1.f) << "the copy starts with the shared values";
    EXPECT_EQ(a.material(), copy) << "the copy is made once";
    EXPECT_EQ(a.sharedMaterial(), copy) << "the renderer now draws with its copy";
    EXPECT_TRUE(a.hasOwnMaterial(0));

    copy->setFloat("_SurfaceHeight", 2.f);
    EXPECT_EQ(water->getFloat("_SurfaceHeight"), 1.f) << "changing the copy leaves the shared one";
    EXPECT_EQ(b.sharedMaterial()->getFloat("_SurfaceHeight"), 1.f);

    // At this point the copy holds 2 and the shared material goes from 1 to 3, so the checks below
    // can tell which instance each renderer reads.
    water->setFloat("_SurfaceHeight", 3.f);
    EXPECT_EQ(b.sharedMaterial()->getFloat("_SurfaceHeight"), 3.f) << "renderers without a copy see the change";
    EXPECT_EQ(a.material()->getFloat("_SurfaceHeight"), 2.f) << "the copy does not";

    // Assigning by name points the slot back at the library. The copy's value of 2 is given up
    // with it.
    a.setMaterial(MaterialAsset{"Water"});
    EXPECT_EQ(a.sharedMaterial(), water) << "assigning the shared material drops the copy";
    EXPECT_FALSE(a.hasOwnMaterial(0));
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(MaterialTest, EachSlotHasItsOwnCopyAndSlotsFollowTheField) {
    render.materials().create("Hull");
    render.materials().create("Line");
    auto& r = renderer("Boat", {"Hull", "Line"});
    // One call copies each slot, and material(1) later returns the copy already made here instead
    // of a second one.
    const auto& copies = r.materials();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->name(), "Hull (copy)");
    EXPECT_EQ(copies[1]->name(), "Line (copy)");
    EXPECT_EQ(r.material(1), copies[1]);

    // The field is written directly, with no setter to announce it, so the renderer has to notice
    // on the next access that the slot's name changed. That replaces the copy in slot 1 and leaves
    // slot 0 alone.
    r.materialNames[1] = {"Hull"};
    EXPECT_EQ(r.sharedMaterials()[1], render.materials().find("Hull")) << "a renamed slot is looked up again";
    EXPECT_EQ(r.sharedMaterials()[0]->name(), "Hull (copy)") << "an untouched slot keeps its copy";

    // With two slots the valid indices are 0 and 1. An index past them gives null and a log entry
    // that names the object.
    EXPECT_EQ(r.material(2), nullptr);
    EXPECT_EQ(log.count("Boat: MeshRenderer: material: slot 2 is outside its 2 materials"), 1);
    auto& bare = renderer("Bare", {});
    EXPECT_EQ(bare.sharedMaterial(), nullptr);
    EXPECT_EQ(log.count("Bare: MeshRenderer: sharedMaterial: slot 0 is outside its 0 materials"), 1);
    // A renderer without slots gains its first one here, and the material's name is written back
    // to materialNames so that field and drawing agree.
    bare.setSharedMaterial(render.materials().find("Line"));
    EXPECT_EQ(bare.materialCount(), 1u);
    EXPECT_EQ(bare.materialNames[0].name, "Line") << "the field names what it draws";
}

TEST_F(MaterialTest, AnUnknownMaterialIsLoggedAndMagentaUntilItIsDefined) {
    auto& r = renderer("Rock", {"Stone"});
    // An undefined name still yields a usable material in the fallback colour, not null, so the
    // gap shows on screen.
    MaterialPtr stand = r.sharedMaterial();
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->color(), MaterialLibrary::kFallbackColor);
    EXPECT_EQ(log.count("Rock: MeshRenderer: materials[0]: material Stone is not defined"), 1);
    r.sharedMaterial();
    EXPECT_EQ(log.count("is not defined"), 1) << "looked up once, not on every use";

    // The failed lookup is not final: once the name is defined, the next access returns the real
    // material without any call on the renderer.
    MaterialPtr stone = render.materials().create("Stone");
    EXPECT_EQ(r.sharedMaterial(), stone);
    // Creating a name again returns the existing instance and logs it, so pointers already handed
    // out stay the library's current ones.
    EXPECT_EQ(render.materials().create("Stone"), stone);
    EXPECT_EQ(log.count("material Stone is already defined"), 1);
}

TEST_F(MaterialTest, DefinitionsAreReadFromDataWithEveryErrorNamed) {
    const Json doc = Json::parse(R"({"materials": [
        {"name": "Water", "shader": "Water", "vectors": {"_GAmplitude": [0.1, 0.2, 0.3, 0.4]},
         "numbers": {"_SurfaceHeight": 2}, "colours": {"_Color": [0, 0, 1]}, "textures": {"_MainTex": "waves"}},
        {"name": "Bad", "vectors": {"_GSpeed": [1, 2]}, "numbers": {"_X": "fast"}, "shiny": true},
        {"shader": "Nameless"},
        {"name": "Water"}
    ]})");
    // The return value counts errors, not materials: two wrongly typed values and one unknown key
    // in Bad, one entry without a name, and the second Water.
    EXPECT_EQ(render.materials().load(doc, "materials.json"), 5);
    MaterialPtr water = render.materials().find("Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->shader(), "Water");
    EXPECT_EQ(water->getVector("_GAmplitude"), (Vec4{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(water->getFloat("_SurfaceHeight"), 2.f);
    // Three numbers are enough for a colour; alpha becomes 1.
    EXPECT_EQ(water->color(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(water->mainTexture().name, "waves");
    ASSERT_NE(render.materials().find("Bad"), nullptr) << "good parts of a faulty definition are kept";
    // The faulty vector is left out entirely instead of being filled up from its two numbers.
    EXPECT_FALSE(render.materials().find("Bad")->hasVector("_GSpeed"));
    EXPECT_EQ(log.count("materials.json: materials[1] (Bad): unknown key shiny"), 1);
    EXPECT_EQ(log.count("materials.json: materials[1] (Bad).vectors._GSpeed: expected [x, y, z, w]"), 1);
    EXPECT_EQ(log.count("materials.json: materials[1] (Bad).numbers._X: expected a number"), 1);
    // With no name to show, the message identifies the entry by its index alone.
    EXPECT_EQ(log.count("materials.json: materials[2]: every material is an object with a \"name\""), 1);
    EXPECT_EQ(log.count("material Water is defined twice"), 1);
}

TEST_F(MaterialTest, TheSkyIsTheSharedMaterialTheSceneNames) {
    MaterialPtr clear = render.materials().create("ClearSky", "Skybox");
    MaterialPtr rainy = render.materials().create("RainySky", "Skybox");
    Environment& env = render.environment();
    EXPECT_EQ(env.skyMaterial(), nullptr);

    auto& settings = make("Settings").addComponent<EnvironmentSettings>();  // applied before its field is set
    EXPECT_EQ(env.skyMaterial(), nullptr);
    // Changing fields does not touch the environment by itself. They take effect with the apply()
    // below.
    settings.skyMaterial = {"ClearSky"};
    settings.ambientColour = Color::gray();
    settings.apply();
    EXPECT_EQ(env.skyMaterial(), clear);
    EXPECT_EQ(env.ambientColour(), Color::gray());

    MaterialPtr sky = env.skyMaterial();
    sky->setFloat("_FadeRate", 0.25f);
    // The change made through the environment's pointer shows in the library's material, so
    // anything else that uses ClearSky sees it too.
    EXPECT_EQ(clear->getFloat("_FadeRate"), 0.25f) << "the sky is the library's instance, not a copy";

    env.setSkyMaterial(MaterialAsset{"RainySky"});
    EXPECT_EQ(env.skyMaterial(), rainy);
    EXPECT_EQ(env.skyMaterialName(), "RainySky");
    // An unknown sky name behaves like an unknown renderer material: one log entry and the
    // fallback colour instead of null.
    env.setSkyMaterial(MaterialAsset{"Fog"});
    EXPECT_EQ(env.skyMaterial()->color(), MaterialLibrary::kFallbackColor);
    EXPECT_EQ(log.count("environment: sky material: material Fog is not defined"), 1);
    // A null pointer is how the sky is taken away again.
    env.setSkyMaterial(MaterialPtr{});
    EXPECT_EQ(env.skyMaterial(), nullptr);
}

}  // namespace

namespace {

using namespace engine;

TEST(Fog, ThickensLinearlyBetweenStartAndEndOrExponentiallyByDensity) {
    struct Case {
        Fog fog;
        float distance, amount;
    };
    // Linear fog from 100 to 300 gives (200 - 100) / (300 - 100) = 0.5 at distance 200, and is
    // held at 0 before the start and 1 past the end. With start and end both 300 that division
    // would be by zero, so the amount steps from 0 at 299 to 1 at 300. Exponential fog gives 1 -
    // e^(-0.01 * 100), about 0.632, and a negative distance gives 0 instead of a negative amount.
    const Case cases[] = {
        {{false, {}, FogMode::Linear, 100, 300, 0}, 1000, 0},
        {{true, {}, FogMode::Linear, 100, 300, 0}, 50, 0},
        {{true, {}, FogMode::Linear, 100, 300, 0}, 200, 0.5f},
        {{true, {}, FogMode::Linear, 100, 300, 0}, 900, 1},
        {{true, {}, FogMode::Linear, 300, 300, 0}, 299, 0},
        {{true, {}, FogMode::Linear, 300, 300, 0}, 300, 1},
        {{true, {}, FogMode::Exponential, 0, 0, 0.01f}, 100, 1.f - std::exp(-1.f)},
        {{true, {}, FogMode::Exponential, 0, 0, 0.01f}, -5, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.fog.amount(c.distance), c.amount, 1e-6f) << c.distance;
}

class EnvironmentSettingsTest : public rendertest::RenderTest {};

TEST_F(EnvironmentSettingsTest, SceneDataWritesHemisphereAmbientAndLinearFog) {
    const Json doc = Json::parse(R"({"ambientColour": "#FFFFFF", "ambientGroundColour": [0.1, 0.2, 0.3],
        "fog": true, "fogColour": "#000000", "fogMode": "Linear", "fogStart": 600, "fogEnd": 1500})");
    auto& settings = make("World").addComponent<EnvironmentSettings>();
    const TypeInfo* type = engine.registry().find("EnvironmentSettings");
    ASSERT_NE(type, nullptr);
    // Writes each key through the registered type information instead of assigning members
    // directly, so the test also proves that the fields are registered under these names and
    // accept these JSON forms.
    for (auto& [key, value] : doc.items()) {
        ReadContext ctx;
        const FieldInfo* f = type->field(key);
        // A null here would be dereferenced on the next line, so an unregistered key ends the
        // test.
        ASSERT_NE(f, nullptr) << key;
        ASSERT_TRUE(fieldFromJson(*f->ops, f->access(type->self(&settings)), value, ctx)) << key;
    }
    // Fills the environment from the fields just written; until then they exist on the component
    // alone.
    settings.apply();
    const Environment& env = render.environment();
    EXPECT_EQ(env.ambientColour(), Color::white());
    EXPECT_EQ(env.ambientGroundColour(), (Color{0.1f, 0.2f, 0.3f, 1.f}));
    EXPECT_TRUE(env.fog().enabled);
    EXPECT_EQ(env.fog().mode, FogMode::Linear);
    // (1050 - 600) / (1500 - 600) = 0.5.
    EXPECT_EQ(env.fog().amount(1050), 0.5f);
    EXPECT_EQ(env.fog().colour, Color::black());
}

}  // namespace
