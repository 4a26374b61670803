// The drawn interface itself: text set in the interface's font, the settings screen from the menu and from the
// pause dialog, the sound device.
#include <algorithm>

#include "app/desktop/audio_device.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/text.h"
#include "tests/ui/ui_session.h"

namespace {

class InterfaceTest : public uitest::UiSession {
protected:
    /// The distinct colours in the drawn rectangle of the widget at PATH.
    size_t coloursIn(const std::string& path) {
        const engine::UiTree& tree = frontEnd->router().tree();
        const engine::Rect px =
            engine::Screen::toPixels(tree.nodes()[static_cast<size_t>(tree.find(object(path)))].rect);
        const std::vector<uint8_t> pixels = picture();
        std::vector<uint32_t> seen;
        for (int y = static_cast<int>(px.y); y < static_cast<int>(px.y + px.height); ++y)
            for (int x = static_cast<int>(px.x); x < static_cast<int>(px.x + px.width); ++x) {
                const size_t i = (static_cast<size_t>(y) * uitest::kWidth + static_cast<size_t>(x)) * 4;
                seen.push_back(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
            }
        std::sort(seen.begin(), seen.end());
        return static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
    }
    /// Drags the slider at PATH from its handle to the far start of its track.
    void dragToStart(const std::string& path) {
        const engine::Vec2 handle = centreOf(path + "/Handle");
        const engine::Vec2 track = centreOf(path);
        finger(SDL_FINGERDOWN, 9, handle);
        finger(SDL_FINGERMOTION, 9, {track.x - 1000.f, track.y});
        finger(SDL_FINGERUP, 9, {track.x - 1000.f, track.y});
        frames(1);
    }
};

TEST_F(InterfaceTest, TextIsDrawnInTheInterfacesTypeAndGoesWhenTheLabelIsEmptied) {
    ASSERT_TRUE(frontEnd->ui().hasFonts()) << "the font DejaVu Sans (fonts-dejavu-core) is missing";
    start();
    // The title sits on a panel of one colour: only its letters (and their soft edges) make more.
    const size_t withText = coloursIn("Consent/Title");
    object("Consent/Title")->getComponent<engine::Text>()->text.clear();
    frames(1);
    const size_t without = coloursIn("Consent/Title");
    EXPECT_GT(withText, 20u);
    EXPECT_LT(without, withText / 4);
}

TEST_F(InterfaceTest, TheSettingsScreenChangesTheSettingsFromTheMenuAndFromThePauseDialog) {
    engine::progress().set("accept", 1);
    start("MainMenu");
    tap("Canvas/SettingsButton");
    ASSERT_TRUE(object("Canvas/Settings")->activeSelf());
    dragToStart("Canvas/Settings/Music");
    EXPECT_EQ(game->settings().get().musicVolume, 0.f);
    tap("Canvas/Settings/Invert");
    EXPECT_TRUE(game->settings().get().invertLook);
    EXPECT_EQ(object("Canvas/Settings/Invert/Label")->getComponent<engine::Text>()->text, "On");
    tap("Canvas/Settings/Done");
    EXPECT_FALSE(object("Canvas/Settings")->activeSelf());
    std::string saved;
    ASSERT_TRUE(files.readFile("memory/settings.json", saved, 1 << 16));
    EXPECT_NE(saved.find("\"musicVolume\": 0"), std::string::npos) << saved;

    // In a level: the pause dialog's settings button, and the hand that changes the level's own layout.
    engine::progress().set("SelectedMode", 1);
    engine::progress().set("SelectedLevel", 0);
    engine().loadScene("FlyStrike");
    wait(40);
    tap("Game/Dialogs/ObjectiveDG/Panel/StartButton");
    key(SDLK_ESCAPE);  // the HUD's pause button
    for (int i = 0; i < 10 && engine().persistentScene().find("Ads/Advert")->activeInHierarchy(); ++i) {
        wait(60);
        key(SDLK_ESCAPE);
    }
    ASSERT_TRUE(object("Game/Dialogs/PauseDG")->activeInHierarchy());
    tap("Game/Dialogs/PauseDG/Panel/SettingsButton");
    ASSERT_TRUE(object("Game/Dialogs/Settings")->activeSelf());
    EXPECT_EQ(object("Game/Dialogs/Settings/Invert/Label")->getComponent<engine::Text>()->text, "On");
    tap("Game/Dialogs/Settings/LeftHand");
    EXPECT_EQ(engine::progress().get("control"), 1);
    EXPECT_TRUE(object("Game/HUD/Controls/Layout1")->activeSelf());
    EXPECT_FALSE(object("Game/HUD/Controls/Layout0")->activeSelf());
    key(SDLK_ESCAPE);  // closes the settings first, the pause dialog stays
    EXPECT_FALSE(object("Game/Dialogs/Settings")->activeSelf());
    EXPECT_TRUE(object("Game/Dialogs/PauseDG")->activeInHierarchy());
}

class SoundTest : public InterfaceTest {
protected:
    bool sound() const override { return true; }
};

TEST_F(SoundTest, SoundGoesToTheDeviceAndStopsWhileTheWindowIsAway) {
    ASSERT_TRUE(frontEnd->hasSound()) << "SDL's dummy audio driver should always open";
    start();
    frames(10);
    // Counted as handed over, not as still queued: a slow run lets the device drain its queue between frames.
    const app::AudioDevice& device = *frontEnd->audio();
    const int64_t playing = device.mixedFrames();
    EXPECT_GT(playing, 0);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(5);
    EXPECT_TRUE(device.paused());
    EXPECT_EQ(device.queuedFrames(), 0);
    const int64_t away = device.mixedFrames();
    frames(5);
    EXPECT_EQ(device.mixedFrames(), away);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frames(5);
    EXPECT_FALSE(device.paused());
    EXPECT_GT(device.mixedFrames(), away);
}

}  // namespace
