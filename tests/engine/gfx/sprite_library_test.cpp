// Sprites from the sprite files: vector recipes painted with smooth edges, model pictures waiting for their
// photograph, a PNG of the same name taking a recipe's place, and one clear error per fault.
#include "engine/render/sprite_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/gfx/render_target.h"
#include "engine/render/vector_painter.h"
#include "engine/scene/content_library.h"
#include "engine/scene/engine.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Loads from a real folder, made before and removed after each test, so no sprite file carries
// over. No GL context is needed.
class SpriteLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // loadFolder reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("fp-sprites-" + std::to_string(::getpid()));
    Engine engine;
    SpriteLibrary sprites{engine};
};

TEST_F(SpriteLibraryTest, RecipesPaintTheirShapesWithSmoothEdges) {
    write("ui.json", R"({"sprites": [
        {"name": "dot", "size": 20, "scale": 1, "shapes": [{"circle": [10, 10, 6.3], "fill": "#FF0000"}]},
        {"name": "panel", "size": [48, 32], "border": [16, 8, 16, 8], "shapes": [{"rect": [0, 0, 48, 32], "radius": 8, "fill": "#FFFFFF"}]},
        {"name": "gun", "model": "model_gun", "size": [200, 100], "yaw": -90}]})");
    EXPECT_TRUE(sprites.loadFolder(dir).empty());
    const Sprite* dot = sprites.find("dot");
    ASSERT_NE(dot, nullptr);
    ASSERT_EQ(dot->texture->width, 20);
    // Texture rows are stored from the bottom while recipes count y from the top, so row y is
    // found at 19 - y.
    auto alpha = [&](int x, int y) { return dot->texture->rgba[(static_cast<size_t>(19 - y) * 20 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(10, 10), 255);
    EXPECT_EQ(alpha(1, 1), 0);
    // The circle reaches x = 10 + 6.3 = 16.3, so it covers roughly a third of the pixel from 16 to
    // 17.
    EXPECT_GT(alpha(16, 10), 0) << "the edge pixel is partly covered";
    EXPECT_LT(alpha(16, 10), 255);
    EXPECT_EQ(dot->texture->rgba[(static_cast<size_t>(9) * 20 + 10) * 4 + 0], 255);  // red, as written
    EXPECT_EQ(sprites.find("panel")->border, (Vec4{16, 8, 16, 8}));
    // Only the gun names a model instead of shapes, so it alone waits for a photograph.
    ASSERT_EQ(sprites.modelPictures().size(), 1u);
    EXPECT_EQ(sprites.modelPictures()[0].prefab, "model_gun");
    EXPECT_TRUE(sprites.contains("gun")) << "clear until photographed, but already known";
}

TEST_F(SpriteLibraryTest, APngTakesTheRecipesPlaceAndKeepsItsSizeAndBorder) {
    write(
        "ui.json",
        R"({"sprites": [{"name": "panel", "size": 48, "border": 16, "shapes": [{"rect": [0, 0, 48, 48], "fill": "#FFFFFF"}]}]})");
    std::vector<uint8_t> rgba(8 * 4 * 4, 0);
    for (size_t i = 0; i < 8 * 4; ++i) rgba[i * 4] = 200, rgba[i * 4 + 3] = 255;
    // One faint corner marks which way up the rows end up.
    rgba[3] = 10;  // the top left pixel, as the PNG lists it
    std::string error;
    ASSERT_TRUE(gfx::writePng((dir / "panel.png").string(), 8, 4, rgba, error)) << error;
    // No recipe is called badge, so its size can only come from the picture.
    ASSERT_TRUE(gfx::writePng((dir / "badge.png").string(), 8, 4, rgba, error)) << error;
    EXPECT_TRUE(sprites.loadFolder(dir).empty());
    const Sprite* panel = sprites.find("panel");
    EXPECT_EQ(panel->texture->width, 8);
    // The 8 by 4 picture replaces the pixels only; the recipe's single numbers still give a 48 by
    // 48 size and a border of 16 on all four sides.
    EXPECT_EQ(panel->size, (Vec2{48, 48}));
    EXPECT_EQ(panel->border, (Vec4{16, 16, 16, 16}));
    // Row 3 is the last of the four stored rows, so the PNG's first row has become the top one.
    EXPECT_EQ(panel->texture->rgba[(3 * 8) * 4 + 3], 10) << "rows are kept from the bottom";
    EXPECT_EQ(sprites.find("badge")->size, (Vec2{4, 2})) << "a picture alone is drawn at half its pixels";
}

TEST_F(SpriteLibraryTest, EachFaultIsOneErrorNamingTheFileAndTheSprite) {
    // Each sprite has its own fault: a size of zero, a circle without a radius, a rectangle
    // without a fill, a line given a fill, borders of 9 + 9 = 18 in a size of 16, and an unknown
    // shape with an unknown key.
    write("bad.json", R"({"sprites": [
        {"name": "a", "size": 0, "shapes": []},
        {"name": "b", "shapes": [{"circle": [1, 2], "fill": "#FFFFFF"}]},
        {"name": "c", "shapes": [{"rect": [0, 0, 4, 4]}]},
        {"name": "d", "shapes": [{"line": [[0, 0], [4, 4]], "fill": "#FFFFFF"}]},
        {"name": "e", "size": 16, "border": 9, "shapes": [{"rect": [0, 0, 4, 4], "fill": "#FFFFFF"}]},
        {"name": "f", "shapes": [{"blob": [1]}], "colour": 3}]})");
    write("broken.json", "{\"sprites\": [");
    write("junk.png", "not a picture");
    // Loading goes on past a fault, so one call reports the bad sprites, the cut-off JSON and the
    // unreadable picture together.
    const std::vector<ContentError> errors = sprites.loadFolder(dir);
    std::string all;
    for (const ContentError& e : errors) all += e.text() + "\n";
    // The brackets keep a single letter from matching somewhere else in the messages.
    for (const char* name : {"(a)", "(b)", "(c)", "(d)", "(e)", "(f)"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
    EXPECT_NE(all.find("broken.json"), std::string::npos);
    EXPECT_NE(all.find("junk.png"), std::string::npos);
    // A sprite with a fault is left out altogether, not kept half read.
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) EXPECT_FALSE(sprites.contains(name)) << name;
}

}  // namespace
