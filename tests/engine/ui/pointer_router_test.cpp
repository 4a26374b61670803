// The pointer router on a small interface built in code: which element a tap lands on, held controls, notices,
// sliders, and the keys' focus.
#include "engine/ui/pointer_router.h"

#include "engine/input/input.h"
#include "engine/input/touch_control.h"
#include "engine/ui/image.h"
#include "engine/ui/notice.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "ui_test_support.h"

namespace {

using namespace engine;
using uitest::heard;

// Feeds pointer and key events to a PointerRouter and checks what the interface makes of them.
// Each button is bound to the menu's Say with its own name, so heard() tells which buttons were
// pressed and in what order; held buttons and axes are read from Input after a frame, sliders and
// focus directly. Input and router are built on the base fixture's engine, which is constructed
// before them and destroyed after them.
class PointerRouterTest : public uitest::UiTest {
protected:
    Input input{engine};
    PointerRouter router{engine};
    SceneObject& menu = scene.createObject("Menu");

    PointerRouterTest() {
        registerUiTypes(Registry::global());
        menu.addComponent<uitest::UiTestReceiver>();
    }

    /// An element centred at (X, Y) in window pixels (y down), W × H, under PARENT.
    SceneObject& element(const std::string& name, float x, float y, float w, float h, SceneObject* parent = nullptr) {
        SceneObject& o = scene.createObject(name, parent);
        auto& r = o.addComponent<UiRect>();
        r.anchorMin = r.anchorMax = {0.f, 0.f};
        // Pointers count y down from the top, rectangles count it up from the bottom, so y 300
        // becomes 420 on the 720 high screen. With a parent the position counts from the parent's
        // lower left corner, and so matches window pixels only when the parent fills the screen,
        // as the dialogs here do.
        r.anchoredPosition = {x, 720.f - y};
        r.sizeDelta = {w, h};
        return o;
    }
    Button& button(const std::string& name, float x, float y, SceneObject* parent = nullptr) {
        SceneObject& o = element(name, x, y, 200, 80, parent);
        o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        b.onClick = {uitest::bind(menu, "Say")};
        // The argument kind must be set along with the text, since it selects which stored
        // argument the call passes.
        b.onClick[0].argument = UiArgument::String;
        b.onClick[0].stringArgument = name;
        return b;
    }
    void tapAt(Vec2 p, int64_t id = 1) {
        router.down(id, p);
        router.up(id, p);
    }
    void frame() { engine.frame(1.f / 60.f); }
};

TEST_F(PointerRouterTest, ATapLandsOnTheTopmostElementAndADialogTakesWhatFallsOnIt) {
    button("Play", 400, 300);
    // Created after Play and as large as the screen, so it lies over that button everywhere.
    SceneObject& dialog = element("Dialog", 640, 360, 1280, 720);
    dialog.addComponent<Image>().color = {0, 0, 0, 0.5f};
    button("Yes", 640, 360, &dialog);
    SceneObject& label = element("Label", 640, 360, 200, 80, &dialog);
    label.addComponent<Text>().text = "Yes";  // over the button, but a label lets the tap through
    tapAt({640, 360});
    tapAt({400, 300});  // under the dialog's dim: taken, and nothing is pressed
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:Say(Yes)"}));
    heard().clear();
    dialog.setActive(false);
    frame();
    tapAt({400, 300});
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:Say(Play)"}));
}

TEST_F(PointerRouterTest, AButtonClicksOnlyWhenThePointerComesUpOverIt) {
    button("Play", 400, 300).interactable = true;
    router.down(1, {400, 300});
    EXPECT_TRUE(router.pressed(*scene.find("Play")->getComponent<Button>()));
    // Play is 200 × 80 around (400, 300), so it ends at x 500 and y 340. The press began on it but
    // ends outside, which cancels the click.
    router.move(1, {900, 600});
    router.up(1, {900, 600});
    Button& off = button("Off", 400, 500);
    off.interactable = false;
    tapAt({400, 500});
    EXPECT_TRUE(heard().empty());
}

TEST_F(PointerRouterTest, EachFingerHoldsItsControlAndAButtonHeldByTwoStaysDownUntilBothLift) {
    auto control = [&](const std::string& name, float x, std::string button) -> TouchControl& {
        auto& t = element(name, x, 600, 150, 150).addComponent<TouchControl>();
        t.button = std::move(button);
        return t;
    };
    control("Fire", 1100, "Fire1");
    control("Aim", 900, "Aim");
    router.down(1, {1100, 600});
    router.down(2, {900, 600});
    // Still inside Fire, whose 150 pixel square reaches from 1025 to 1175 across and from 525 to
    // 675 down, so pointers 1 and 3 now share Fire1.
    router.down(3, {1110, 610});
    frame();
    EXPECT_TRUE(input.buttonHeld("Fire1"));
    EXPECT_TRUE(input.buttonHeld("Aim"));
    router.up(1, {1100, 600});
    frame();
    EXPECT_TRUE(input.buttonHeld("Fire1")) << "the third finger still holds it";
    router.up(3, {1110, 610});
    router.up(2, {900, 600});
    frame();
    EXPECT_FALSE(input.buttonHeld("Fire1"));
    EXPECT_FALSE(input.buttonHeld("Aim"));
}

TEST_F(PointerRouterTest, ALookPadTurnsDragsIntoLookDeltasScaledAsThePlayerAsked) {
    auto& pad = element("LookPad", 640, 360, 1280, 720).addComponent<TouchControl>();
    pad.horizontalAxis = "Mouse X";
    pad.verticalAxis = "Mouse Y";
    pad.sensitivity = 0.1f;
    router.setLookScale({2.f, -1.f});
    router.down(1, {600, 400});
    router.move(1, {650, 380});
    frame();
    // The pointer went from x 600 to 650: 50 pixels × 0.1 sensitivity × look scale 2 gives 10.
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 50 * 0.1f * 2.f);
    // Window y fell from 400 to 380, which counts as +20 because up is positive for the axis; the
    // scale of -1 then turns 2 into -2.
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 20 * 0.1f * -1.f) << "up the screen, inverted";
    frame();
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 0.f) << "a delta lasts one frame";
}

TEST_F(PointerRouterTest, ATapAnywhereClosesTheNoticeAndDoesNothingElse) {
    button("Buy", 400, 300);
    SceneObject& notice = element("NotEnoughCash", 640, 100, 400, 80);
    notice.addComponent<Image>();
    notice.addComponent<Notice>().seconds = 3.f;
    // The tap is on Buy and well below the notice, which ends at y 140. The notice still takes it,
    // so Buy must not be heard.
    tapAt({400, 300});
    EXPECT_FALSE(notice.activeSelf());
    EXPECT_TRUE(heard().empty());
    notice.setActive(true);
    // Three seconds are 180 frames; the two extra keep rounding in the summed frame times from
    // leaving the notice just short of its end.
    engine.runFrames(60 * 3 + 2, 1.f / 60.f);
    EXPECT_FALSE(notice.activeSelf()) << "or it goes by itself";
}

TEST_F(PointerRouterTest, ASliderFollowsThePointerAlongItsDirectionAndMovesItsFillAndHandle) {
    SceneObject& o = element("Zoom", 1200, 360, 80, 400);
    auto& slider = o.addComponent<Slider>();
    slider.direction = SliderDirection::BottomToTop;
    slider.setMinValue(10.f);
    slider.setMaxValue(50.f);
    SceneObject& handle = element("Handle", 0, 0, 80, 40, &o);
    SceneObject& fill = element("Fill", 0, 0, 0, 0, &o);
    slider.handleRect = &handle;
    slider.fillRect = &fill;
    // The slider spans y 160 to 560, so 260 is 300 of 400 pixels above its bottom: 0.75 of the
    // range 10 to 50, or 40.
    router.down(1, {1200, 260});  // a quarter of the way down from the top
    router.up(1, {1200, 260});
    EXPECT_FLOAT_EQ(slider.value(), 40.f);
    EXPECT_FLOAT_EQ(handle.getComponent<UiRect>()->anchorMin.y, 0.75f);
    EXPECT_FLOAT_EQ(fill.getComponent<UiRect>()->anchorMax.y, 0.75f);
    // The step is a share of the range, not an amount: 0.1 × 40 moves the value from 40 to 44.
    EXPECT_TRUE(router.nudgeSlider(0.1f));
    EXPECT_FLOAT_EQ(slider.value(), 44.f);
}

TEST_F(PointerRouterTest, KeysMoveTheFocusAmongReachableButtonsAndShortcutsPickTheTopmost) {
    button("Left", 300, 300).shortcut = "Escape";
    button("Right", 900, 300);
    tapAt({10, 10});  // nothing there
    // With no focus shown yet, the key only brings it up on Left; it takes a second Right to reach
    // the other button.
    ASSERT_TRUE(router.moveFocus(FocusMove::Right));
    EXPECT_EQ(router.focused()->object().name(), "Left") << "the first key shows the focus";
    router.moveFocus(FocusMove::Right);
    EXPECT_EQ(router.focused()->object().name(), "Right");
    EXPECT_TRUE(router.confirm());
    SceneObject& dialog = element("Dialog", 640, 360, 1280, 720);
    dialog.addComponent<Image>();
    button("Close", 640, 500, &dialog).shortcut = "Escape";
    // The dialog covers Left and Right, so the focus can't stay on Right and Close is the one
    // button left to take it.
    router.moveFocus(FocusMove::Next);
    EXPECT_EQ(router.focused()->object().name(), "Close") << "only what a pointer could reach";
    // Left and Close share this key. Only the one on top answers, which is why the journal holds
    // no Say(Left).
    EXPECT_TRUE(router.shortcut(Key::Escape));
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:Say(Right)", "Menu:Say(Close)"}));
}

}  // namespace
