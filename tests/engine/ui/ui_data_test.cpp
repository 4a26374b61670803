// The UI types as scene data: every registered field read from a scene file, limits applied, bindings resolved.
#include <filesystem>

#include "engine/scene/content_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "ui_test_support.h"

namespace {

using namespace engine;
using uitest::heard;

// Builds a scene from this text through ContentLibrary and the engine's scene loading, then
// compares the components with what was written. Some values are out of range on purpose, such as
// a fill amount of 2 and a slider value of 250, to show that limits also apply to data. The
// bindings name their target as "@Menu", whose receiver journals the calls made at the end of the
// test.
constexpr const char* kScene = R"({"name": "Hud", "objects": [
    {"name": "Menu", "components": [{"type": "UiTestReceiver"}]},
    {"name": "Overlay", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
        {"name": "Cash", "components": [
            {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [20, -20],
             "sizeDelta": [200, 40]},
            {"type": "Text", "text": "0", "fontSize": 32, "alignment": "MiddleCenter", "color": [1, 1, 0]}]},
        {"name": "ReviveRing", "components": [
            {"type": "Image", "sprite": "ring", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 2,
             "enabled": false}]},
        {"name": "Pain", "components": [{"type": "RawImage", "texture": "pain", "color": [1, 0, 0, 0.5]}]},
        {"name": "Health", "components": [
            {"type": "Slider", "minValue": 0, "maxValue": 200, "wholeNumbers": true, "value": 250,
             "onValueChanged": [{"target": "@Menu", "method": "Count"}]}]},
        {"name": "Link", "components": [
            {"type": "Button", "onClick": [
                {"target": "@Menu", "component": "UiTestReceiver", "method": "Say", "argument": "String",
                 "stringArgument": "rate"},
                {"target": "@Menu", "method": "Amount", "argument": "Float", "floatArgument": 0.5}]}]}
    ]}
]})";

using UiDataTest = uitest::UiTest;

TEST_F(UiDataTest, EveryUiTypeReadsFromASceneFile) {
    ContentLibrary library(engine, std::filesystem::temp_directory_path());
    // The builder keeps a reference to library, so library must still exist when the scene is
    // built.
    engine.scenes().addBuilder("Hud", [&](Scene& s) {
        EXPECT_TRUE(library.buildFromText(kScene, "hud.json", s))
            << (library.errors().empty() ? "" : library.errors()[0].text());
    });
    engine.loadScene("Hud");
    engine.frame(0.02f);
    // Fetched only after the load and a frame: the fixture's own scene member was bound to the
    // scene active before.
    Scene& hud = engine.activeScene();
    ASSERT_NE(hud.find("Overlay/Cash"), nullptr);

    auto* cashRect = hud.find("Overlay/Cash")->getComponent<UiRect>();
    // Overlay fills the 1280 × 720 screen, so the anchor is its upper left corner (0, 720). The
    // offset puts the pivot, the upper left of Cash, at (20, 700), and a height of 40 leaves the
    // lower edge at 660.
    EXPECT_EQ(cashRect->rect(), (Rect{20, 660, 200, 40}));
    auto* cash = hud.find("Overlay/Cash")->getComponent<Text>();
    EXPECT_EQ(cash->text, "0");
    EXPECT_EQ(cash->fontSize, 32);
    EXPECT_EQ(cash->alignment, TextAlignment::MiddleCenter);
    // The file gives three numbers; alpha is then 1.
    EXPECT_EQ(cash->color, (Color{1, 1, 0, 1}));

    auto* ring = hud.find("Overlay/ReviveRing")->getComponent<Image>();
    EXPECT_EQ(ring->sprite.name, "ring");
    EXPECT_EQ(ring->imageType, ImageType::Filled);
    EXPECT_EQ(ring->fillAmount(), 1.f);
    EXPECT_FALSE(ring->enabled());

    auto* pain = hud.find("Overlay/Pain")->getComponent<RawImage>();
    EXPECT_EQ(pain->texture.name, "pain");
    EXPECT_EQ(pain->drawnColor().a, 0.5f);

    auto* health = hud.find("Overlay/Health")->getComponent<Slider>();
    // The 250 in the file is limited to the maximum of 200 without notifying, so the journal below
    // has no Count(200).
    EXPECT_EQ(health->value(), 200.f);
    // Whole numbers are on, so 120.4 is held as 120 and the binding hears that.
    health->setValue(120.4f);

    // Runs both bindings in the order of the file. The second names no component and is found by
    // its method alone.
    hud.find("Overlay/Link")->getComponent<Button>()->click();
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:Count(120)", "Menu:Say(rate)", "Menu:Amount(0.50)"}));
}

}  // namespace
