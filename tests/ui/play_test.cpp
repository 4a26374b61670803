// The game played through its drawn interface: taps at the widgets' places on screen, two fingers at once, a drag
// on the look pad, the window losing the focus, keys through the menus, a rewarded video closed by the player.
#include <cmath>

#include "engine/input/input.h"
#include "engine/kit/camera_look.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/text.h"
#include "game/level/GamePlay.h"
#include "tests/support/game_fixture.h"
#include "tests/ui/ui_session.h"

namespace {

using testsupport::field;

class PlayTest : public uitest::UiSession {
protected:
    /// A level of FlyStrike under way: its objective confirmed through the drawn Start button.
    game::GamePlay& playLevel(int32_t level) {
        engine::progress().set("accept", 1);
        engine::progress().set("SelectedMode", 1);
        engine::progress().set("SelectedLevel", level);
        game::GameManager::Mode = 1;
        start("FlyStrike");
        wait(40);  // the launcher is taken out
        tap("Game/Dialogs/ObjectiveDG/Panel/StartButton");
        frames(2);
        game::GamePlay* gp = game::GamePlay::find(engine());
        EXPECT_NE(gp, nullptr);
        return *gp;
    }
    engine::Input& input() { return game->services().input(); }
    /// The advert overlay, which serves every scene from the persistent one.
    engine::SceneObject* advert() { return engine().persistentScene().find("Ads/Advert"); }
    /// Closes the advert the way a player does: waits out its countdown, then presses its close key.
    void closeAdvert() {
        for (int i = 0; i < 10 && advert() && advert()->activeInHierarchy(); ++i) {
            wait(60);
            key(SDLK_ESCAPE);
        }
        ASSERT_FALSE(advert() && advert()->activeInHierarchy());
    }
};

TEST_F(PlayTest, TappingConsentsAcceptButtonReachesTheMainMenuByFingerAndByMouse) {
    for (bool mouse : {false, true}) {
        engine::progress().deleteAll();
        start();
        ASSERT_EQ(engine().activeScene().name(), "Consent");
        tap("Consent/AcceptButton", mouse);
        frames(2);
        EXPECT_EQ(engine().activeScene().name(), "MainMenu") << (mouse ? "mouse" : "finger");
        EXPECT_EQ(engine::progress().get("accept"), 1);
    }
}

TEST_F(PlayTest, APressOutsideTheButtonOrSlidOffItClicksNothing) {
    start();
    const engine::Vec2 accept = centreOf("Consent/AcceptButton");
    finger(SDL_FINGERDOWN, 3, accept);
    finger(SDL_FINGERMOTION, 3, {accept.x, accept.y + 200.f});
    finger(SDL_FINGERUP, 3, {accept.x, accept.y + 200.f});
    frames(3);
    EXPECT_EQ(engine().activeScene().name(), "Consent");
}

TEST_F(PlayTest, TwoFingersHoldAimAndFireAtOnce) {
    playLevel(0);
    const engine::Vec2 aim = centreOf("Game/HUD/Controls/Layout0/Aim");
    const engine::Vec2 fire = centreOf("Game/HUD/Controls/Layout0/Fire");
    finger(SDL_FINGERDOWN, 1, aim);
    finger(SDL_FINGERDOWN, 2, fire);
    frames(2);
    EXPECT_TRUE(input().buttonHeld("Aim"));
    EXPECT_TRUE(input().buttonHeld("Fire1"));
    finger(SDL_FINGERUP, 2, fire);
    frames(1);
    EXPECT_TRUE(input().buttonHeld("Aim")) << "the aiming finger still holds";
    EXPECT_FALSE(input().buttonHeld("Fire1"));
    finger(SDL_FINGERUP, 1, aim);
    frames(1);
    EXPECT_FALSE(input().buttonHeld("Aim"));
}

TEST_F(PlayTest, DraggingTheLookPadTurnsTheViewByTheSetSensitivity) {
    struct Case {
        float across, upDown;
        bool invert;
    };
    for (const Case c : {Case{2.f, 1.f, false}, Case{0.5f, 1.5f, true}}) {
        engine::Settings s = game->settings().get();
        s.lookSensitivityX = c.across;
        s.lookSensitivityY = c.upDown;
        s.invertLook = c.invert;
        game->settings().set(s);
        playLevel(0);
        auto* look = engine().findObjectOfType<engine::CameraLook>();
        auto* pad = object("Game/HUD/LookPad")->getComponent<engine::TouchControl>();
        ASSERT_TRUE(look && pad);
        frames(5);
        const float yaw = look->yaw(), pitch = look->pitch();
        // 100 layout units right and 40 up, at the reference size one unit is one pixel.
        const engine::Vec2 from{900.f, 400.f};
        finger(SDL_FINGERDOWN, 4, from);
        finger(SDL_FINGERMOTION, 4, {from.x + 100.f, from.y - 40.f});
        frames(1);
        finger(SDL_FINGERUP, 4, {from.x + 100.f, from.y - 40.f});
        frames(2);
        float turned = look->yaw() - yaw;
        if (turned < -180.f) turned += 360.f;
        const float upDown = 40.f * pad->sensitivity * c.upDown * look->sensitivityY * (c.invert ? -1.f : 1.f);
        EXPECT_NEAR(turned, 100.f * pad->sensitivity * c.across * look->sensitivityX, 1e-3f) << c.across;
        EXPECT_NEAR(look->pitch() - pitch, upDown, 1e-3f) << c.upDown;
        engine().loadScene("MainMenu");
        frames(2);
    }
}

TEST_F(PlayTest, LosingTheFocusPausesTheLevelThroughItsPauseDialogAndFreezesItsTimer) {
    game::GamePlay& gp = playLevel(1);  // a level with a time limit
    wait(30);
    ASSERT_TRUE(field<bool>(gp, "timecheck"));
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(gp.PauseDG->activeInHierarchy());
    const float left = field<float>(gp, "totaltime");
    const std::string label = gp.timer->text;
    wait(180);
    EXPECT_EQ(field<float>(gp, "totaltime"), left);
    EXPECT_EQ(gp.timer->text, label);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    wait(60);
    closeAdvert();  // the level's pause shows an interstitial
    EXPECT_TRUE(gp.PauseDG->activeInHierarchy()) << "coming back does not resume by itself";
    EXPECT_EQ(field<float>(gp, "totaltime"), left);
    tap("Game/Dialogs/PauseDG/Panel/ResumeButton");
    wait(60);
    EXPECT_FALSE(gp.PauseDG->activeInHierarchy());
    EXPECT_LT(field<float>(gp, "totaltime"), left) << "it goes on from where it stopped";
    EXPECT_GT(field<float>(gp, "totaltime"), left - 1.5f);
}

TEST_F(PlayTest, TheKeyboardAloneGoesThroughTheMenus) {
    start();
    key(SDLK_RETURN);  // Accept is the consent screen's default
    frames(2);
    ASSERT_EQ(engine().activeScene().name(), "MainMenu");
    key(SDLK_RETURN);  // Play
    frames(4);
    ASSERT_EQ(engine().activeScene().name(), "WeaponSelection");
    key(SDLK_ESCAPE);  // back
    frames(2);
    ASSERT_EQ(engine().activeScene().name(), "MainMenu");
    // Tab moves the focus from button to button; Enter presses the one it is on.
    key(SDLK_RETURN);
    frames(4);
    ASSERT_EQ(engine().activeScene().name(), "WeaponSelection");
    key(SDLK_RETURN);  // Continue with the launcher owned
    frames(4);
    ASSERT_EQ(engine().activeScene().name(), "LevelSelection");
    closeAdvert();     // the weapon screen shows an interstitial on its way out
    key(SDLK_RETURN);  // Choose a level
    frames(1);
    EXPECT_TRUE(object("Canvas/LevelPanel")->activeSelf());
    key(SDLK_ESCAPE);  // back to the chapters
    EXPECT_TRUE(object("Canvas/ChaptersPanel")->activeSelf());
    int moves = 0;
    const engine::Button* start = object("Canvas/ChaptersPanel/StartButton")->getComponent<engine::Button>();
    while (frontEnd->router().focused() != start && moves++ < 20) key(SDLK_TAB);
    ASSERT_EQ(frontEnd->router().focused(), start);
    key(SDLK_RETURN);
    EXPECT_TRUE(object("Canvas/LevelPanel")->activeSelf());
}

TEST_F(PlayTest, ARewardedVideoWatchedAndClosedPaysItsCoins) {
    engine::progress().set("accept", 1);
    start("MainMenu");
    wait(90);  // the networks load their videos
    tap("Canvas/VideoButton");
    frames(2);
    engine::SceneObject* advert = this->advert();
    ASSERT_NE(advert, nullptr);
    EXPECT_TRUE(advert->activeInHierarchy());
    EXPECT_FALSE(advert->children()[1]->activeSelf()) << "no close button during the countdown";
    wait(60 * 4);  // longer than the video plays
    EXPECT_TRUE(advert->activeInHierarchy()) << "the video waits to be closed";
    EXPECT_EQ(engine::progress().get("Cash"), 0);
    const engine::Rect px = engine::Screen::toPixels(
        frontEnd->router()
            .tree()
            .nodes()[static_cast<size_t>(frontEnd->router().tree().find(advert->children()[1]))]
            .rect);
    finger(SDL_FINGERDOWN, 5, px.center());
    finger(SDL_FINGERUP, 5, px.center());
    frames(3);
    EXPECT_FALSE(advert->activeInHierarchy());
    EXPECT_EQ(engine::progress().get("Cash"), 500);
    EXPECT_TRUE(object("Canvas/EarnedCoins")->activeSelf());
    tap("Canvas/PlayButton");  // the tap closes the notice and does nothing else
    EXPECT_FALSE(object("Canvas/EarnedCoins")->activeSelf());
    frames(3);
    EXPECT_EQ(engine().activeScene().name(), "MainMenu");
}

}  // namespace
