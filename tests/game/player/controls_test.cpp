// The launcher's small on-screen helpers: the control layout chooser, the reload bar and the scope parts.
#include "engine/ui/button.h"
#include "game/player/ControlSwapping.h"
#include "game/player/Reload.h"
#include "game/player/scope.h"
#include "player_test_support.h"

namespace playertest {
namespace {

class ControlsTest : public PlayerTest {
protected:
    /// Two layouts with their buttons and, inactive, the chooser over them.
    void buildChooser(int32_t values) {
        // The lists are appended to and then used by index, so call this once per test.
        engine::SceneObject& hud = make("Hud");
        for (int i = 0; i < 2; ++i) {
            layouts.push_back(&make("Layout" + std::to_string(i), &hud));
            buttons.push_back(&make("Pick" + std::to_string(i), &hud));
            buttons.back()->addComponent<engine::Button>();
        }
        chooserObject = &make("Chooser", &hud);
        // The chooser reacts to becoming active, so it is built inactive: its default and both
        // lists must be filled before a test switches it on.
        chooserObject->setActive(false);
        chooser = &chooserObject->addComponent<game::ControlSwapping>();
        chooser->values = values;
        for (int i = 0; i < 2; ++i) {
            // Layout i and button i must share an index in the two lists, because the chosen
            // number picks both.
            chooser->controls.push_back(layouts[static_cast<size_t>(i)]);
            chooser->click.push_back(buttons[static_cast<size_t>(i)]->getComponent<engine::Button>());
        }
    }
    /// The layouts as the scene has them: the first shown, the second hidden; both buttons shown.
    void sceneState() {
        layouts[0]->setActive(true);
        layouts[1]->setActive(false);
        for (auto* b : buttons) b->setActive(true);
    }
    // Exactly one layout is visible and its own button is hidden, leaving the button for the other
    // one. For shown = 1, that is Layout1 and Pick0.
    void expectLayout(int shown) {
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(layouts[static_cast<size_t>(i)]->activeSelf(), i == shown) << "layout " << i;
            EXPECT_EQ(buttons[static_cast<size_t>(i)]->activeSelf(), i != shown) << "button " << i;
        }
    }

    std::vector<engine::SceneObject*> layouts, buttons;
    engine::SceneObject* chooserObject = nullptr;
    game::ControlSwapping* chooser = nullptr;
};

TEST_F(ControlsTest, OnFirstRunTheChooserStoresItsDefaultAndChangesOnlyTheButtons) {
    buildChooser(1);
    sceneState();
    // The default is 1 while the scene shows layout 0. The buttons therefore follow the stored
    // default at once, and the layouts disagree with them.
    chooserObject->setActive(true);
    EXPECT_EQ(engine::progress().get("control"), 1);
    EXPECT_TRUE(buttons[0]->activeSelf());
    EXPECT_FALSE(buttons[1]->activeSelf());
    // One second is well past the 0.4 s after which a stored layout is applied, so on a first run
    // that delayed change does not come at all.
    seconds(1.f);
    EXPECT_TRUE(layouts[0]->activeSelf()) << "the layouts stay as the scene has them";
    EXPECT_FALSE(layouts[1]->activeSelf());
}

TEST_F(ControlsTest, AStoredLayoutIsShown04sAfterTheChooserBecomesActive) {
    struct Case {
        int32_t stored;
        int shown;
    };
    // Only 1 selects the second layout. Both 2 and -1 fall back to the first, yet stay stored as
    // they are.
    const Case cases[] = {{0, 0}, {2, 0}, {-1, 0}, {1, 1}};
    buildChooser(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored);
        chooserObject->setActive(false);
        // Everything is switched on, a state that no finished choice leaves behind, so any early
        // change is noticed and both hidden objects must really have been switched off.
        for (auto* l : layouts) l->setActive(true);
        for (auto* b : buttons) b->setActive(true);
        engine::progress().set("control", c.stored);
        // The stored number must be in place before this line, because activation is what starts
        // the 0.4 s wait.
        chooserObject->setActive(true);
        seconds(0.3f);
        EXPECT_TRUE(layouts[0]->activeSelf() && layouts[1]->activeSelf()) << "not before 0.4 s";
        seconds(0.2f);
        expectLayout(c.shown);
        EXPECT_EQ(engine::progress().get("control"), c.stored) << "the stored number is kept";
    }
}

TEST_F(ControlsTest, PickingALayoutShowsItAtOnceAndStoresTheNumberAsGiven) {
    struct Case {
        int32_t num;
        int shown;
    };
    // The order matters: -3 comes after 1, so its fallback has to switch back from the second
    // layout, not just leave the first one showing.
    const Case cases[] = {{1, 1}, {0, 0}, {2, 0}, {1, 1}, {-3, 0}};
    buildChooser(0);
    chooserObject->setActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "layout " << c.num);
        // No frame runs between this call and the checks, so the layout, the buttons and the
        // stored number must all change inside the call.
        chooser->SwappingControls(c.num);
        expectLayout(c.shown);
        EXPECT_EQ(engine::progress().get("control"), c.num);
        EXPECT_EQ(field<int32_t>(*chooser, "value"), c.num);
    }
}

class ReloadBarTest : public PlayerTest {
protected:
    ReloadBarTest() {
        bar = &make("ReloadBar");
        // The drain starts when the bar becomes active, so it stays inactive until a test has set
        // the step in value.
        bar->setActive(false);
        image = &bar->addComponent<engine::Image>();
        reload = &bar->addComponent<game::Reload>();
        reload->waitTime = kWait;
    }
    static constexpr float kWait = 0.2f;  // ten frames
    engine::SceneObject* bar = nullptr;
    engine::Image* image = nullptr;
    game::Reload* reload = nullptr;
};

TEST_F(ReloadBarTest, ItDrainsInStepsAndHidesOneWaitAfterItIsEmpty) {
    reload->value = 0.25f;
    // A fill of 0.1 is left over on purpose: reading 1 after activation proves that the bar was
    // refilled.
    image->setFillAmount(0.1f);
    bar->setActive(true);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.f) << "shown full";
    // The half wait moves the samples to 0.1, 0.3, 0.5, 0.7 and 0.9 s, away from the steps at
    // multiples of 0.2 s, where one frame more or less would change the result.
    seconds(kWait / 2);  // halfway through each wait from here on
    // With a step of 0.25 the fill reads 1, 0.75, 0.5, 0.25 and 0. Empty is reached on the fourth
    // wait, and the bar stays visible for one more.
    for (int step = 0; step <= 4; ++step) {
        SCOPED_TRACE(::testing::Message() << step << " steps");
        ASSERT_TRUE(bar->activeSelf());
        EXPECT_FLOAT_EQ(image->fillAmount(), 1.f - 0.25f * static_cast<float>(step));
        seconds(kWait);
    }
    EXPECT_FALSE(bar->activeSelf()) << "hidden on the fifth wait";
}

TEST_F(ReloadBarTest, ShownAgainItStartsOverFromFullWithOneDrain) {
    reload->value = 0.25f;
    bar->setActive(true);
    seconds(kWait * 2.5f);
    ASSERT_FLOAT_EQ(image->fillAmount(), 0.5f);
    // Switched off and on with no frame between. If the first drain survived this, two would run
    // together and the fill would be 0.5 after one and a half waits.
    bar->setActive(false);
    bar->setActive(true);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);
    seconds(kWait * 1.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f) << "one step per wait, not two";
    EXPECT_EQ(reload->routineCount(), 1u);
}

TEST_F(ReloadBarTest, WithAStepOfNothingItNeverDrainsAndKeepsWaiting) {
    reload->value = 0.f;
    bar->setActive(true);
    seconds(kWait * 20.5f);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);
    EXPECT_EQ(reload->routineCount(), 1u) << "one waiting routine at a time";
}

TEST_F(ControlsTest, TheScopeHidesItsChildrenExactlyWhenEntryFourIsSet) {
    struct Case {
        std::vector<bool> flags;
        int32_t gun;
        bool hidden;
        int errors;
    };
    // The flag at index 4 decides, whichever launcher is selected. In the first row launcher 0 has
    // a false flag and the parts are hidden; in the third its flag is true and they stay visible.
    const Case cases[] = {
        {{false, false, false, false, true, false}, 0, true, 0},
        {{false, false, false, false, true, false}, 4, true, 0},
        {{true, true, true, true, false, true}, 0, false, 0},  // the chosen launcher's own flag does not count
        {{true, true, true, true, false, true}, 4, false, 0},
        {{true, true, true, true}, 2, false, 1},  // too short: logged, nothing hidden
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << n << ", launcher " << c.gun);
        engine::progress().set("SelectedGun", c.gun);
        engine::SceneObject& parts = make("ScopeParts" + std::to_string(n++));
        parts.setActive(false);
        engine::SceneObject& lens = make("Lens", &parts);
        engine::SceneObject& cross = make("Cross", &parts);
        // The flags are set while the parts are inactive, because activation is when they are
        // read.
        parts.addComponent<game::scope>().levelActiveScope = c.flags;
        // The log adds up over the cases, so each case compares with the count it started from.
        const int errors = log.errors();
        parts.setActive(true);
        EXPECT_EQ(lens.activeSelf(), !c.hidden);
        EXPECT_EQ(cross.activeSelf(), !c.hidden);
        EXPECT_TRUE(parts.activeSelf());
        EXPECT_EQ(log.errors() - errors, c.errors);
    }
}

}  // namespace
}  // namespace playertest
