// The level-selection screen and its level bar.
#include "game/frontend/Level_Selection.h"

#include "frontend_test_support.h"
#include "game/frontend/LevelBar.h"
#include "game/frontend/Sound.h"

namespace {

using fetest::FrontendTest;
using game::GameManager;
using game::Level_Selection;

// Sizes both the per-mode level infos and the lists of level buttons, so indices 0 to 10 are valid
// in each. The bad-data test stores 40 to go beyond both.
constexpr int kLevels = 11;
// No expected bar value in the tests equals 42, so a bar that still reads it shows that the screen
// left that bar alone.
constexpr float kSceneSlider = 42.f;  // a bar's value until the screen sets it

// Fixture with one fully wired level-selection screen. The constructor fills each reference before
// open() activates the holder, because activation itself already refreshes the progress bars from
// the store.
class LevelSelectionTest : public FrontendTest {
protected:
    LevelSelectionTest() {
        buildList({"Consent", "MainMenu", "WeaponSelection", "LevelSelection", "FlyStrike", "TankMode", "WaterStrike",
                   "Destruction"});
        engine::SceneObject& holder = screenHolder("LevelSelection");
        ls = &holder.addComponent<Level_Selection>();
        for (int mode = 1; mode <= 4; ++mode) {
            // The target text carries mode and level in one number, so a test can tell which entry
            // was read: mode 3, level 7 gives "Targets: 307". The rocket text carries the level
            // alone.
            Level_Selection::levelModes info;
            for (int level = 0; level < kLevels; ++level)
                info.Levels.push_back(
                    {"Targets: " + std::to_string(mode * 100 + level), "Rockets: " + std::to_string(level)});
            ls->levelModesStats.push_back(info);
        }
        // Locks start shown and the other level lists start hidden, so opening the panel has to
        // change both kinds before the expectations on an open level hold.
        ls->UnlockImg = objects("Lock", kLevels, true);
        ls->SelectedImage = objects("Selected", kLevels, false);
        ls->LevelImg = objects("LevelImg", kLevels, false);
        ls->LevelTexts = objects("LevelText", kLevels, false);
        ls->Loading = &object("Loading", false);
        ls->Continue = &object("Continue", false);
        ls->ChaptersPanel = &object("Chapters", true);
        ls->LevelPanel = &object("Levels", false);
        ls->Cash = &label("Cash");
        ls->currentImage = objects("Current", 4, false);
        ls->sideImages = objects("Side", 4, false);
        ls->istMode = &object("Mode2Locked", false);
        ls->sndMode = &object("Mode3Locked", false);
        ls->TRDMode = &object("Mode4Locked", false);
        ls->startButton = &object("Start", false);
        ls->loadingImage = &widget<engine::Image>("LoadingBar");
        ls->modeNames = {"FLY STRIKE", "TANK MODE", "WATER STRIKE", "DESTRUCTION"};
        ls->texts = &label("Title");
        ls->totalRockets = &label("Rockets");
        ls->totalTargets = &label("Targets");
        ls->Bg2 = {"backdrop2"};
        ls->mainBG = &widget<engine::Image>("Backdrop");
        for (int i = 0; i < 3; ++i) {
            auto& bar = widget<engine::Slider>("Bar" + std::to_string(i));
            bar.setMaxValue(100.f);  // wide, so the values the screen hands over can be read back
            bar.setValue(kSceneSlider);
            ls->modeProgressBar.emplace_back(&bar);
            ls->modeProgressText.emplace_back(&label("BarText" + std::to_string(i)));
        }
        // Two images share the artwork, and each mode has its own pair of sprites. The names
        // differ per mode, so art() tells which mode last wrote them.
        for (int i = 0; i < 2; ++i) ls->innerImages.emplace_back(&widget<engine::Image>("Art" + std::to_string(i)));
        ls->innerSprites = {{"fly0"}, {"fly1"}};
        ls->innerImage2 = {{"tank0"}, {"tank1"}};
        ls->innerIMage3 = {{"water0"}, {"water1"}};
        ls->innerImage4 = {{"ruin0"}, {"ruin1"}};
        // These start shown because ProgressBarCheck is expected to hide each group once its
        // stretch of five wins is complete.
        ls->M1 = objects("M1_", 2, true);
        ls->M2 = objects("M2_", 2, true);
        ls->M3 = objects("M3_", 2, true);
        // The template stays inactive. A tag search does not count it, which is why one hit after
        // opening means one copy was made.
        engine::SceneObject& music = object("MusicTemplate", false);
        music.setTag("sound");
        music.addComponent<game::Sound>();
        ls->MM_Sound = &music;
    }
    /// Opens the screen: becoming active, then its start steps in the first frame.
    void open() {
        ls->object().setActive(true);
        frames(1);
    }
    std::string art() const { return ls->innerImages[0]->sprite.name + "," + ls->innerImages[1]->sprite.name; }
    float bar(int i) const { return ls->modeProgressBar[static_cast<size_t>(i)]->value(); }
    std::string barText(int i) const { return ls->modeProgressText[static_cast<size_t>(i)]->text; }
    static bool allShown(const std::vector<engine::Ref<engine::SceneObject>>& list) {
        for (auto& o : list)
            if (!shown(o)) return false;
        return true;
    }
    // Not the negation of allShown: a list with some objects shown and some hidden fails both
    // checks, and an empty list passes both.
    static bool noneShown(const std::vector<engine::Ref<engine::SceneObject>>& list) {
        for (auto& o : list)
            if (shown(o)) return false;
        return true;
    }

    // Plain pointer to a component that lives in the scene. Once a test has swapped scenes it must
    // look at the engine alone and no longer go through this pointer.
    Level_Selection* ls = nullptr;
};

// Each row sets one win counter, runs ProgressBarCheck directly without activating the screen, and
// compares all three bars, their texts and the groups M1 to M3.
TEST_F(LevelSelectionTest, ProgressBarsFollowTheLevelsWon) {
    struct Case {
        int32_t counter;
        float bar0;
        const char* text0;
        bool m1Shown;
        float bar1;
        const char* text1;
        bool m2Shown;
        float bar2;
        const char* text2;
        bool m3Shown;
    };
    // Each bar covers five wins and starts where the one before ends. At 6 wins the first bar is
    // held at 5 and the second gets 6 - 5 = 1, so "20%". At 5 the second bar is still untouched,
    // and at 10 so is the third. The later bars are handed uncapped values: at 20 wins they get 15
    // and 10, while their texts stay at "100%".
    const Case cases[] = {
        {0, 0, "0%", true, kSceneSlider, "scene", true, kSceneSlider, "scene", true},
        {4, 4, "80%", true, kSceneSlider, "scene", true, kSceneSlider, "scene", true},
        {5, 5, "100%", false, kSceneSlider, "scene", true, kSceneSlider, "scene", true},
        {6, 5, "100%", false, 1, "20%", true, kSceneSlider, "scene", true},
        {10, 5, "100%", false, 5, "100%", false, kSceneSlider, "scene", true},
        {15, 5, "100%", false, 10, "100%", false, 5, "100%", false},
        {20, 5, "100%", false, 15, "100%", false, 10, "100%", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("counter " + std::to_string(c.counter));
        // Put the markers back before each row, otherwise a value written for the previous counter
        // could pass for one written now.
        for (int i = 0; i < 3; ++i) {
            ls->modeProgressBar[static_cast<size_t>(i)]->setValue(kSceneSlider);
            ls->modeProgressText[static_cast<size_t>(i)]->text = "scene";
        }
        // The groups must be shown again by hand, since earlier rows hide them and the test does
        // not rely on ProgressBarCheck to bring them back.
        for (auto* list : {&ls->M1, &ls->M2, &ls->M3})
            for (auto& o : *list) o->setActive(true);
        store().set("counter", c.counter);
        ls->ProgressBarCheck();
        EXPECT_EQ(bar(0), c.bar0);
        EXPECT_EQ(barText(0), c.text0);
        EXPECT_EQ(allShown(ls->M1), c.m1Shown);
        EXPECT_EQ(bar(1), c.bar1);
        EXPECT_EQ(barText(1), c.text1);
        EXPECT_EQ(allShown(ls->M2), c.m2Shown);
        EXPECT_EQ(bar(2), c.bar2);
        EXPECT_EQ(barText(2), c.text2);
        EXPECT_EQ(allShown(ls->M3), c.m3Shown);
    }
}

// No frame runs between activation and the check, so the refresh has to happen in the activation
// itself, not in the start steps. 3 of 5 wins gives "60%".
TEST_F(LevelSelectionTest, BecomingActiveRefreshesTheBars) {
    store().set("counter", 3);
    ls->object().setActive(true);
    EXPECT_EQ(barText(0), "60%");
}

TEST_F(LevelSelectionTest, OpeningShowsCashModeOneAndTheBackdrop) {
    store().set("Cash", 4200);
    // The stored number is a zero-based level index. With mode 1 it selects the entry 1 * 100 + 3,
    // hence "Targets: 103" below.
    store().set("UnlockedLevel1", 3);
    open();
    EXPECT_EQ(ls->Cash->text, "4200");
    // The chosen mode is kept in three places, the two GameManager statics and the store, and
    // opening must bring them into agreement.
    EXPECT_EQ(GameManager::Mode, 1);
    EXPECT_EQ(GameManager::sceneno, 1);
    EXPECT_EQ(store().get("SelectedMode"), 1);
    EXPECT_EQ(ls->sceneName, "FlyStrike");
    EXPECT_EQ(ls->texts->text, "FLY STRIKE");
    EXPECT_TRUE(shown(ls->currentImage[0]) && shown(ls->sideImages[0]));
    EXPECT_EQ(ls->totalTargets->text, "Targets: 103");
    EXPECT_EQ(ls->totalRockets->text, "Rockets: 3");
    EXPECT_EQ(ls->mainBG->sprite.name, "backdrop2");
    EXPECT_EQ(art(), "fly0,fly1");
    EXPECT_TRUE(shown(ls->startButton));
    EXPECT_EQ(engine.findAllWithTag("sound").size(), 1u);  // the menu music, copied because none played
}

// Checks each gate on both sides of its threshold: modes 2, 3 and 4 open at 5, 10 and 15 wins and
// are still locked one win earlier.
TEST_F(LevelSelectionTest, ModeGatesOpenByLevelsWon) {
    struct Case {
        int32_t mode;
        int32_t counter;
        bool open;
        const char* scene;
        const char* artwork;  // when open
    };
    const Case cases[] = {{2, 4, false, "TankMode", ""},     {2, 5, true, "TankMode", "tank0,tank1"},
                          {3, 9, false, "WaterStrike", ""},  {3, 10, true, "WaterStrike", "water0,water1"},
                          {4, 14, false, "Destruction", ""}, {4, 15, true, "Destruction", "ruin0,ruin1"}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", counter " + std::to_string(c.counter));
        ls->Chapter(1);  // back to mode 1's artwork and a shown start button
        // Hide the notices by hand, so that a notice left over from an earlier row cannot be taken
        // for one raised by this press.
        for (auto* notice : {&ls->istMode, &ls->sndMode, &ls->TRDMode}) (*notice)->setActive(false);
        store().set("counter", c.counter);
        ls->Chapter(c.mode);

        // Each locked mode has its own notice: istMode goes with mode 2, sndMode with mode 3 and
        // TRDMode with mode 4.
        const engine::Ref<engine::SceneObject>& notice = c.mode == 2   ? ls->istMode
                                                         : c.mode == 3 ? ls->sndMode
                                                                       : ls->TRDMode;
        EXPECT_EQ(shown(notice), !c.open);
        EXPECT_EQ(art(), c.open ? c.artwork : "fly0,fly1");  // a locked mode keeps the artwork it had
        // Mode 4 shows its start button even while locked.
        EXPECT_EQ(shown(ls->startButton), c.open || c.mode == 4);
        // From here on the expectations do not depend on c.open: pressing a locked mode still
        // selects it, with its scene name, stored mode, title and highlight. The lock shows in the
        // notice, the artwork and, for modes 2 and 3, the start button.
        EXPECT_EQ(ls->sceneName, c.scene);
        EXPECT_EQ(GameManager::Mode, c.mode);
        EXPECT_EQ(GameManager::sceneno, c.mode);
        EXPECT_EQ(store().get("SelectedMode"), c.mode);
        EXPECT_EQ(ls->texts->text, ls->modeNames[static_cast<size_t>(c.mode - 1)]);
        // Looks at all four entries, so the highlight of the mode chosen before must have been
        // switched off as well.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(shown(ls->currentImage[static_cast<size_t>(i)]), i == c.mode - 1);
            EXPECT_EQ(shown(ls->sideImages[static_cast<size_t>(i)]), i == c.mode - 1);
        }
    }
}

// The test sets no win counter before choosing mode 3, so the info lines are checked without first
// opening that mode's gate.
TEST_F(LevelSelectionTest, ModeInfoShowsTheModesCurrentLevel) {
    store().set("UnlockedLevel3", 7);
    open();
    ls->Chapter(3);
    EXPECT_EQ(ls->totalTargets->text, "Targets: 307");
    EXPECT_EQ(ls->totalRockets->text, "Rockets: 7");
}

TEST_F(LevelSelectionTest, LevelPanelPreselectsTheHighestOpenLevel) {
    store().set("UnlockedLevel2", 3);
    // Five wins is the least that opens mode 2.
    store().set("counter", 5);
    open();
    ls->Chapter(2);
    // Set beforehand so that the clearing of the flag by LevelSelection can be seen.
    GameManager::NextBtn = true;
    ls->LevelSelection();

    EXPECT_FALSE(shown(ls->ChaptersPanel));
    EXPECT_TRUE(shown(ls->LevelPanel));
    EXPECT_EQ(ls->unlockedLevel, 3);
    // The stored 3 is the index of the highest open level, itself included: levels 0 to 3 are
    // open, 4 to 10 keep their locks, and the selection mark sits on 3 alone.
    for (int i = 0; i < kLevels; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const auto at = static_cast<size_t>(i);
        EXPECT_EQ(shown(ls->UnlockImg[at]), i > 3);
        EXPECT_EQ(shown(ls->LevelTexts[at]), i <= 3);
        EXPECT_EQ(shown(ls->LevelImg[at]), i <= 3);
        EXPECT_EQ(shown(ls->SelectedImage[at]), i == 3);
    }
    EXPECT_EQ(store().get("SelectedLevel"), 3);
    EXPECT_TRUE(shown(ls->Continue));
    EXPECT_FALSE(GameManager::NextBtn);

    // Choosing another open level has to move both the stored level and the mark; the old mark at
    // 3 must go out.
    ls->Level_Select(1);
    EXPECT_EQ(store().get("SelectedLevel"), 1);
    EXPECT_TRUE(shown(ls->SelectedImage[1]));
    EXPECT_FALSE(shown(ls->SelectedImage[3]));
}

TEST_F(LevelSelectionTest, ALockedLevelPressChangesNothingButNextBtn) {
    store().set("UnlockedLevel1", 2);
    open();
    // Opening the panel preselects level 2 and shows Continue. Continue is then hidden by hand, so
    // that the locked press on level 5 would be caught if it showed it again.
    ls->LevelSelection();
    ls->Continue->setActive(false);
    GameManager::NextBtn = true;

    ls->Level_Select(5);
    EXPECT_EQ(store().get("SelectedLevel"), 2);
    EXPECT_TRUE(shown(ls->SelectedImage[2]));
    EXPECT_FALSE(shown(ls->SelectedImage[5]));
    EXPECT_FALSE(shown(ls->Continue));
    EXPECT_FALSE(GameManager::NextBtn);
}

TEST_F(LevelSelectionTest, NextLevelReturnReopensOnThatMode) {
    GameManager::NextBtn = true;
    // With NextBtn set, sceneno decides the mode and overrides the stored SelectedMode, which is 1
    // here to make the two disagree.
    GameManager::sceneno = 3;
    store().set("SelectedMode", 1);
    // At least 10 wins are needed, or mode 3 would be locked and its artwork would not be put up.
    store().set("counter", 12);
    open();
    EXPECT_EQ(GameManager::Mode, 3);
    EXPECT_EQ(store().get("SelectedMode"), 3);
    EXPECT_EQ(ls->sceneName, "WaterStrike");
    EXPECT_EQ(ls->texts->text, "WATER STRIKE");
    EXPECT_EQ(art(), "water0,water1");
}

TEST_F(LevelSelectionTest, PlayFillsTheLoadingBarAndActivatesOnlyOnceLoaded) {
    open();
    ls->loadingImage->setFillAmount(0.25f);  // not reset before the load begins
    // Play takes its first step inside the call: the bar gains 0.1 before any frame has run, from
    // 0.25 to 0.35, and another 0.1 in the next frame.
    ls->Play();
    EXPECT_TRUE(shown(ls->Loading));
    EXPECT_NEAR(ls->loadingImage->fillAmount(), 0.35f, 1e-5);

    frames(1);  // the scene loads at the end of this frame; its activation is still held
    EXPECT_EQ(engine.activeScene().name(), "");
    EXPECT_NEAR(ls->loadingImage->fillAmount(), 0.45f, 1e-5);

    frames(1);  // the routine sees the finished load and allows activation: the scene swaps
    EXPECT_EQ(engine.activeScene().name(), "FlyStrike");
}

TEST_F(LevelSelectionTest, LoadingBarStopsAtFull) {
    open();
    // A step of 0.1 would lead to 1.05, so this start value shows that the fill is held at 1.
    ls->loadingImage->setFillAmount(0.95f);
    ls->Play();
    EXPECT_EQ(ls->loadingImage->fillAmount(), 1.f);
}

TEST_F(LevelSelectionTest, BackBackdropAndPromotedGame) {
    open();
    ls->ChangeMenu("night");
    EXPECT_EQ(ls->mainBG->sprite.name, "night");
    ls->OpenPromotedGame();
    EXPECT_EQ(services.platform().openedUrls(),
              (std::vector<std::string>{"https://store.example.com/apps/details?id=com.brindlecove.harbourwatch"}));
    // Leaving for the weapon screen must drop the request to reopen on a given mode. The flag is
    // cleared in the call, while the scene changes during the next frame.
    GameManager::NextBtn = true;
    ls->Back2Main();
    EXPECT_FALSE(GameManager::NextBtn);
    frames(1);
    EXPECT_EQ(engine.activeScene().name(), "WeaponSelection");
}

TEST_F(LevelSelectionTest, BadSceneDataIsLoggedAndSkipped) {
    store().set("UnlockedLevel1", 40);  // beyond every level button
    open();
    // Opening already looks up the info for level 40, so earlier log entries are dropped to count
    // just those from LevelSelection.
    log.clear();
    ls->LevelSelection();
    EXPECT_GE(log.errors(), 1);
    // The eleven real levels all lie below 40, so each lock goes away, and the stored selection
    // keeps 40 although no button has that index.
    EXPECT_TRUE(noneShown(ls->UnlockImg));
    EXPECT_EQ(store().get("SelectedLevel"), 40);

    log.clear();
    // An unknown mode number ends up with the scene of mode 4, while the list lookups at index 6
    // are logged and skipped.
    ls->Chapter(7);  // no such mode: its lists have no entry 6
    EXPECT_GE(log.errors(), 1);
    EXPECT_EQ(ls->sceneName, "Destruction");
    // A negative index is turned down before anything is stored, so the selection from above
    // remains.
    ls->Level_Select(-1);
    EXPECT_EQ(store().get("SelectedLevel"), 40);
}

// ---- LevelBar ----

class LevelBarTest : public FrontendTest {
protected:
    // The references are set before activation, because the bar does its work at the moment its
    // object becomes active.
    LevelBarTest() {
        engine::SceneObject& holder = screenHolder("LevelBar");
        bar = &holder.addComponent<game::LevelBar>();
        bar->levelBar = &widget<engine::Image>("Fill");
        bar->levelCurrent = &label("Percent");
        bar->currentMode = &label("Mode");
    }
    game::LevelBar* bar = nullptr;
};

TEST_F(LevelBarTest, ShowsTheCompletionOfTheLevelsWon) {
    struct Case {
        bool modeChosen;
        int32_t counter;
        float fill;
        const char* text;
    };
    // The fill is the win counter divided by 10 and held at 1: 3 gives 0.3, while 10 and 25 both
    // give 1. With no stored mode the counter is ignored, so 7 wins still read zero. The text has
    // a space before the sign, except at 100 and in the row without a mode.
    for (Case c : {Case{false, 7, 0.f, "0%"}, Case{true, 0, 0.f, "0 %"}, Case{true, 3, 0.3f, "30 %"},
                   Case{true, 9, 0.9f, "90 %"}, Case{true, 10, 1.f, "100%"}, Case{true, 25, 1.f, "100%"}}) {
        SCOPED_TRACE("counter " + std::to_string(c.counter));
        // SelectedMode from an earlier row would otherwise remain and hide the case in which no
        // mode was chosen.
        store().deleteAll();
        // 3 differs from the stored 2 and from the fallback 1, so the check below can tell a mode
        // left alone from one overwritten by either.
        GameManager::Mode = 3;
        if (c.modeChosen) store().set("SelectedMode", 2);
        store().set("counter", c.counter);
        bar->currentMode->text = "scene";
        // Switching off and on again triggers one refresh per row; no frame is needed.
        bar->object().setActive(false);
        bar->object().setActive(true);
        EXPECT_NEAR(bar->levelBar->fillAmount(), c.fill, 1e-6);
        EXPECT_EQ(bar->levelCurrent->text, c.text);
        EXPECT_EQ(GameManager::Mode, c.modeChosen ? 3 : 1);
        EXPECT_EQ(bar->currentMode->text, c.modeChosen ? "scene" : "1");
    }
}

}  // namespace
