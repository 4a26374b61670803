/*
 * Drives material loading end to end through real files on disk: each test writes JSON under a
 * temporary root, loads the materials folder into the render libraries, and then inspects either
 * the resulting materials and textures or the text of the returned errors. The fixture owns the
 * root directory, so a test has to write its files before it loads them. The last test goes one
 * step further and points a content library at the same root, with a callback that answers name
 * lookups from the materials loaded just before.
 */
#include "engine/render/material_files.h"

#include <unistd.h>

#include <fstream>

#include "engine/render/mesh_renderer.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using namespace engine;

class MaterialFilesTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        // The process id and the test name make the directory unique, so test processes running
        // side by side do not read or delete each other's files.
        root =
            std::filesystem::temp_directory_path() / ("fp_materials_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "materials");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // Takes a path relative to root and creates missing parent folders first, because an ofstream
    // does not create them.
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root / rel).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a following load() sees the complete text.
        std::ofstream(root / rel) << text;
    }
    // Reads the whole materials folder into the fixture's libraries and flattens the errors to
    // text. An empty result means that the load reported nothing.
    std::vector<std::string> load() {
        std::vector<std::string> out;
        for (const ContentError& e : loadMaterialFolder(root / "materials", render.materials(), render.textures()))
            out.push_back(e.text());
        return out;
    }
    ::testing::AssertionResult has(const std::vector<std::string>& errors, const std::string& text) {
        // Matching is by substring, so a test can give just the start of a message. The texts
        // passed over are gathered to show in the failure output.
        std::string all;
        for (const std::string& e : errors) {
            if (e.find(text) != std::string::npos) return ::testing::AssertionSuccess();
            all += "\n  " + e;
        }
        return ::testing::AssertionFailure() << "no error " << text << " among:" << all;
    }

    std::filesystem::path root;
};

TEST_F(MaterialFilesTest, ShorthandsHexColoursAndTexturesFromAnyFileMakeOneMaterial) {
    // Tank uses the texture camo, which is defined in the other file. By name a_units comes before
    // b_textures, so a check made while reading the files in that order would not find camo yet.
    write("materials/a_units.json", R"({"materials": [
        {"name": "Tank", "colour": "#5A6A38", "emission": [0.5, 0.25, 0], "texture": "camo",
         "textureTiling": [2, 3], "textureOffset": [0.5, 0.25]},
        {"name": "Smoke", "colour": "#3A3A3A80", "blend": "transparent", "doubleSided": true},
        {"name": "Flash", "shader": "Unlit", "blend": "additive"}
    ]})");
    write("materials/b_textures.json", R"({"textures": [
        {"name": "camo", "size": 16, "noise": {"colours": ["#5A6A38", "#48562C"], "scale": 4, "seed": 2}},
        {"name": "board", "size": 8, "checker": {"colours": [[1, 1, 1], [0, 0, 0]], "cells": 2}}
    ]})");
    EXPECT_TRUE(load().empty());

    MaterialPtr tank = render.materials().find("Tank");
    ASSERT_NE(tank, nullptr);
    // Tank's definition gives no shader, so this is the default.
    EXPECT_EQ(tank->shader(), "Lit");
    // #5A6A38 is sRGB; materials hold linear values.
    EXPECT_NEAR(tank->color().r, srgbToLinear(0x5A / 255.f), 1e-6f);
    EXPECT_NEAR(tank->color().g, srgbToLinear(0x6A / 255.f), 1e-6f);
    EXPECT_NEAR(tank->color().b, srgbToLinear(0x38 / 255.f), 1e-6f);
    EXPECT_EQ(tank->color().a, 1.f);
    // Colours given as number arrays are taken as linear already: 0.5 stays 0.5, and the missing
    // fourth number becomes alpha 1.
    EXPECT_EQ(tank->emission(), (Color{0.5f, 0.25f, 0.f, 1.f}));
    EXPECT_EQ(tank->mainTexture().name, "camo");
    // Tiling and offset share one vector, with tiling in x and y and offset in z and w.
    EXPECT_EQ(tank->mainTextureTransform(), (Vec4{2, 3, 0.5f, 0.25f}));
    EXPECT_EQ(tank->blend(), BlendMode::Opaque);
    EXPECT_FALSE(tank->doubleSided());

    MaterialPtr smoke = render.materials().find("Smoke");
    // 0x80 is 128, so alpha is 128 / 255, about 0.502. Only the colour channels go through the
    // sRGB curve.
    EXPECT_NEAR(smoke->color().a, 0x80 / 255.f, 1e-6f) << "alpha is not sRGB-decoded";
    EXPECT_EQ(smoke->blend(), BlendMode::Transparent);
    EXPECT_TRUE(smoke->doubleSided());
    EXPECT_EQ(render.materials().find("Flash")->blend(), BlendMode::Additive);
    MaterialPtr copy = smoke->clone("Smoke (copy)");
    EXPECT_EQ(copy->blend(), BlendMode::Transparent) << "a copy blends like its original";
    EXPECT_TRUE(copy->doubleSided());

    auto camo = render.textures().find("camo");
    ASSERT_NE(camo, nullptr);
    EXPECT_EQ(camo->width, 16);
    EXPECT_EQ(camo->rgba.size(), 16u * 16u * 4u);
    // The green channel tells the tones apart: 0x6A is about 0.144 in linear terms and 0x56 about
    // 0.093, so a tolerance of 0.01 cannot count one as the other. Of the 256 texels, some but not
    // all must match.
    int32_t first = 0;  // texels of the first tone
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) first += std::fabs(camo->at(x, y).g - tank->color().g) < 0.01f;
    EXPECT_GT(first, 0) << "both tones show";
    EXPECT_LT(first, 256);
    auto board = render.textures().find("board");
    EXPECT_EQ(board->at(0, 0), Color::white());
    // Eight pixels over two cells make each cell 4 pixels wide, so x = 4 is the first texel of the
    // next cell. One step sideways changes the colour and a diagonal step to (4, 4) changes it
    // back.
    EXPECT_EQ(board->at(4, 0), Color::black());
    EXPECT_EQ(board->at(4, 4), Color::white());
}

TEST_F(MaterialFilesTest, EveryProblemNamesTheFileAndThePlace) {
    write("materials/broken.json", "{\"materials\": [\n  {\"name\": \"A\",\n   \"colour\": \"#12\"\n ]}");
    // Unlike the broken file, this one parses, so its faults are reported by their path in the
    // data instead of by line number.
    write("materials/faults.json", R"({"materials": [
        {"name": "Sea", "colour": "blue", "blend": "glass", "texture": "waves", "glow": 1},
        {"name": "Hull", "numbers": {"_Speed": "fast"}}
    ], "textures": [
        {"name": "big", "size": 5000, "noise": {"colours": ["#000000", "#FFFFFF"]}},
        {"name": "both", "noise": {"colours": ["#000000", "#FFFFFF"]}, "checker": {"colours": ["#000000", "#FFFFFF"]}},
        {"name": "one", "checker": {"colours": ["#000000"]}}
    ], "shaders": []})");
    const std::vector<std::string> errors = load();
    const std::string broken = (root / "materials/broken.json").string();
    const std::string faults = (root / "materials/faults.json").string();
    EXPECT_TRUE(has(errors, broken + ":4: malformed JSON")) << "the line of a syntax error";
    EXPECT_TRUE(has(errors, faults + ": shaders: unknown key"));
    EXPECT_TRUE(has(errors, faults + ": materials[0] (Sea).colour: expected a colour \"#RRGGBB\""));
    EXPECT_TRUE(
        has(errors, faults + ": materials[0] (Sea).blend: expected \"opaque\", \"transparent\" or \"additive\""));
    // The "texture" shorthand is reported under the property it sets, _MainTex, and not under the
    // key that was written.
    EXPECT_TRUE(has(errors, faults + ": materials[0] (Sea).textures._MainTex: texture waves is not defined"));
    EXPECT_TRUE(has(errors, faults + ": materials[0] (Sea): unknown key glow"));
    EXPECT_TRUE(has(errors, faults + ": materials[1] (Hull).numbers._Speed: expected a number"));
    EXPECT_TRUE(has(errors, faults + ": textures[0] (big).size: a texture is 1 to 1024 pixels across"));
    EXPECT_TRUE(has(errors, faults + ": textures[1] (both): give exactly one recipe"));
    EXPECT_TRUE(has(errors, faults + ": textures[2] (one).checker.colours: expected two colours"));
    // One syntax error plus nine faults in the second file. The exact total also catches follow-on
    // errors that the checks above would not notice.
    EXPECT_EQ(errors.size(), 10u);
    ASSERT_NE(render.materials().find("Sea"), nullptr) << "the good parts of a faulty material are kept";
    EXPECT_FALSE(render.textures().contains("big"));
}

TEST_F(MaterialFilesTest, TheContentCheckNamesSceneObjectAndMaterialForEveryUnknownName) {
    write("materials/m.json", R"({"materials": [{"name": "Stone"}]})");
    // The asset check below asks the material library, so Stone has to be loaded before the scenes
    // are checked.
    ASSERT_TRUE(load().empty());
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    write("build.json", R"({"scenes": ["Quarry"]})");
    write("scenes/Quarry.json", R"({"name": "Quarry", "objects": [
        {"name": "Rocks", "children": [
            {"name": "Good", "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["Stone"]}]},
            {"name": "Bad", "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["Stone", "Slate", ""]}]}
        ]},
        {"name": "Sky", "components": [{"type": "EnvironmentSettings", "skyMaterial": "Dusk"}]},
        {"name": "Plain", "components": [{"type": "EnvironmentSettings"}]}
    ]})");
    ContentLibrary content(engine, root);
    // An empty string means the name is fine. Kinds other than materials are passed unchecked,
    // which keeps this test to material names.
    content.setAssetCheck([this](AssetKind kind, const std::string& name) -> std::string {
        if (kind != AssetKind::Material) return "";
        return render.materials().contains(name) ? "" : "material " + name + " is not defined";
    });
    std::vector<std::string> errors;
    for (const ContentError& e : content.checkAll()) errors.push_back(e.text());
    const std::string file = (root / "scenes/Quarry.json").string();
    EXPECT_TRUE(has(errors, file + ": Rocks/Bad: MeshRenderer.materials[1]: material Slate is not defined"));
    // An empty entry inside a list is a fault with its own message, while Plain's unset
    // skyMaterial is accepted and adds nothing to the three errors.
    EXPECT_TRUE(has(errors, file + ": Rocks/Bad: MeshRenderer.materials[2]: no name given"));
    EXPECT_TRUE(has(errors, file + ": Sky: EnvironmentSettings.skyMaterial: material Dusk is not defined"));
    EXPECT_EQ(errors.size(), 3u) << "a field left empty names nothing" << ::testing::PrintToString(errors);
    EXPECT_EQ(log.errors(), 0) << "the check lists its findings instead of logging them";
}

}  // namespace
