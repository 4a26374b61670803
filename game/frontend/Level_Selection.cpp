/*
 * Drives the choice of mode and level, and the load that follows. Chapter records the mode in the
 * globals, the store and sceneName, and the later steps build on it: LevelHandle reads the open
 * level for GameManager::Mode, Level_Select checks against the unlockedLevel that LevelHandle
 * stored, and Play loads sceneName. Modes 2 to 4 pass through lockGate, which compares "counter"
 * with a threshold; the same counter feeds the progress bars through ProgressBarCheck. Chapter
 * must therefore have run before LevelSelection or Play.
 */
#include "game/frontend/Level_Selection.h"

#include <algorithm>
#include <string_view>

#include "engine/platform/progress.h"
#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/frontend/Sound.h"
#include "game/progress/GameManager.h"

namespace game {

namespace {
// Levels won overall ("counter") that open modes 2, 3 and 4.
constexpr int32_t kMode2Wins = 5;
constexpr int32_t kMode3Wins = 10;
constexpr int32_t kMode4Wins = 15;
constexpr float kLoadingStep = 0.1f;  // the bar's growth per frame, whatever the load's progress

std::string percent(int64_t value) {
    return std::to_string(value) + "%";
}
}  // namespace

void Level_Selection::LevelStats::describe(engine::TypeBuilder<LevelStats>& type) {
    type.field("text1", &LevelStats::text1).field("Text2", &LevelStats::Text2);
}

void Level_Selection::levelModes::describe(engine::TypeBuilder<levelModes>& type) {
    type.field("Levels", &levelModes::Levels);
}

// The strings are separate from the C++ names and keep their odd spellings, such as "innerIMage3"
// and "SelectChaper". Renaming a member does not rename its registered string.
void Level_Selection::describe(engine::TypeBuilder<Level_Selection>& type) {
    type.field("levelModesStats", &Level_Selection::levelModesStats)
        .field("UnlockImg", &Level_Selection::UnlockImg)
        .field("SelectedImage", &Level_Selection::SelectedImage)
        .field("LevelImg", &Level_Selection::LevelImg)
        .field("LevelTexts", &Level_Selection::LevelTexts)
        .field("Loading", &Level_Selection::Loading)
        .field("MM_Sound", &Level_Selection::MM_Sound)
        .field("loadingcircle", &Level_Selection::loadingcircle)
        .field("Continue", &Level_Selection::Continue)
        .field("ChaptersPanel", &Level_Selection::ChaptersPanel)
        .field("LevelPanel", &Level_Selection::LevelPanel)
        .field("LockImage", &Level_Selection::LockImage)
        .field("ChapterBtn", &Level_Selection::ChapterBtn)
        .field("Cash", &Level_Selection::Cash)
        .field("unlockedLevel", &Level_Selection::unlockedLevel)
        .field("sceneName", &Level_Selection::sceneName)
        .field("currentImage", &Level_Selection::currentImage)
        .field("sideImages", &Level_Selection::sideImages)
        .field("istMode", &Level_Selection::istMode)
        .field("sndMode", &Level_Selection::sndMode)
        .field("TRDMode", &Level_Selection::TRDMode)
        .field("startButton", &Level_Selection::startButton)
        .field("loadingImage", &Level_Selection::loadingImage)
        .field("modeNames", &Level_Selection::modeNames)
        .field("texts", &Level_Selection::texts)
        .field("totalRockets", &Level_Selection::totalRockets)
        .field("totalTargets", &Level_Selection::totalTargets)
        .field("Bg1", &Level_Selection::Bg1)
        .field("Bg2", &Level_Selection::Bg2)
        .field("mainBG", &Level_Selection::mainBG)
        .field("modeProgressBar", &Level_Selection::modeProgressBar)
        .field("modeProgressText", &Level_Selection::modeProgressText)
        .field("modeprogressImage", &Level_Selection::modeprogressImage)
        .field("innerImages", &Level_Selection::innerImages)
        .field("innerSprites", &Level_Selection::innerSprites)
        .field("innerImage2", &Level_Selection::innerImage2)
        .field("innerIMage3", &Level_Selection::innerIMage3)
        .field("innerImage4", &Level_Selection::innerImage4)
        .field("M1", &Level_Selection::M1)
        .field("M2", &Level_Selection::M2)
        .field("M3", &Level_Selection::M3)
        .field("links", &Level_Selection::links)
        .method("Chapter", &Level_Selection::Chapter)
        .method("ProgressBarCheck", &Level_Selection::ProgressBarCheck)
        .method("LevelSelection", &Level_Selection::LevelSelection)
        .method("LevelHandle", &Level_Selection::LevelHandle)
        .method("Level_Select", &Level_Selection::Level_Select)
        .method("deactive", &Level_Selection::deactive)
        .method("Back2Main", &Level_Selection::Back2Main)
        .method("ChangeMenu", &Level_Selection::ChangeMenu)
        .method("SelectChaper", &Level_Selection::SelectChaper)
        .method("Play", &Level_Selection::Play)
        .method("loadingcircles", &Level_Selection::loadingcircles)
        .method("OpenPromotedGame", &Level_Selection::OpenPromotedGame);
}

void Level_Selection::onEnable() {
    ProgressBarCheck();
}

void Level_Selection::onStart() {
    frontend::ensureMenuMusic(*this, MM_Sound);
    checked::setLabel(Cash, std::to_string(engine::progress().get("Cash")), *this);
    // Back from a won level's next-level button: reopen on that level's mode.
    Chapter(GameManager::NextBtn ? GameManager::sceneno : 1);
    if (engine::Image* bg = checked::live(mainBG, *this)) bg->sprite = Bg2;
}

// The globals, the store and sceneName are written before the lock gate runs, so they name the
// chosen mode even when lockGate then shows its notice.
void Level_Selection::Chapter(int32_t chapterno) {
    GameManager::Mode = chapterno;
    engine::progress().set("SelectedMode", chapterno);
    GameManager::sceneno = chapterno;
    sceneName = modeSceneName(chapterno);

    // A number outside 1 to 4 matches no case here, so the start button and the artwork stay as
    // they were.
    switch (GameManager::Mode) {
        case 1:
            checked::setShown(startButton, true, *this);
            applyArtwork(innerSprites);
            break;
        case 2:
            lockGate(kMode2Wins, istMode, innerImage2);
            break;
        case 3:
            lockGate(kMode3Wins, sndMode, innerIMage3);
            break;
        case 4:
            // Runs before the start button is shown below, because a locked lockGate hides that
            // button and would win if it came last.
            lockGate(kMode4Wins, TRDMode, innerImage4);
            // Mode 4's start button stays up even while it is locked, beside the lock notice.
            checked::setShown(startButton, true, *this);
            break;
        default:
            break;
    }

    // Every highlight goes off before one goes on, so the previous mode's does not stay lit. The
    // loop counts currentImage, so sideImages needs the same length for all its entries to be
    // cleared.
    for (int64_t i = 0; i < std::ssize(currentImage); ++i) {
        checked::setShownAt(currentImage, i, false, *this);
        checked::setShownAt(sideImages, i, false, *this);
    }
    // Modes count from 1 and lists from 0: chapter 3 uses index 2.
    const int64_t mode = int64_t{chapterno} - 1;
    checked::setShownAt(sideImages, mode, true, *this);
    if (const std::string* name = checked::at(modeNames, mode, *this)) checked::setLabel(texts, *name, *this);
    checked::setShownAt(currentImage, mode, true, *this);

    // Each mode has its own stored open level, and the info shown belongs to that level. When
    // either list has no entry for it, both labels keep their former text.
    const int32_t level = engine::progress().get(engine::ProgressStore::indexedKey("UnlockedLevel", GameManager::Mode));
    if (const levelModes* stats = checked::at(levelModesStats, mode, *this)) {
        const std::string field = "levelModesStats[" + std::to_string(mode) + "].Levels";
        if (const LevelStats* info = checked::at(stats->Levels, level, *this, field)) {
            checked::setLabel(totalTargets, info->text1, *this);
            checked::setLabel(totalRockets, info->Text2, *this);
        }
    }
}

void Level_Selection::lockGate(int32_t threshold, const engine::Ref<engine::SceneObject>& notice,
                               const std::vector<engine::SpriteAsset>& sprites) {
    // The threshold itself opens the mode: with 5 for mode 2, a counter of 4 is locked and 5 is
    // open.
    if (engine::progress().get("counter") < threshold) {
        // A lock notice is closed by its own control, never here; the artwork keeps its sprites.
        checked::setShown(notice, true, *this);
        checked::setShown(startButton, false, *this);
    } else {
        applyArtwork(sprites);
        checked::setShown(startButton, true, *this);
    }
}

// Image i takes sprite i, and innerImages sets the count, so surplus sprites are ignored. A
// missing image or sprite skips that slot and leaves the others to be filled.
void Level_Selection::applyArtwork(const std::vector<engine::SpriteAsset>& sprites) {
    for (int64_t i = 0; i < std::ssize(innerImages); ++i) {
        engine::Image* image = checked::liveAt(innerImages, i, *this);
        const engine::SpriteAsset* sprite = checked::at(sprites, i, *this);
        if (image && sprite) image->sprite = *sprite;
    }
}

// Each bar covers five wins at 20 percent a win, and the next bar starts where the last one ends.
// With 3 wins bar 0 gets value 3 and 60 percent; with 7 it gets 5 and 100, while bar 1 gets 2 and
// 40.
void Level_Selection::ProgressBarCheck() {
    const int64_t c = engine::progress().get("counter");
    // True up to 4 wins (80 percent). From 5 on, bar 0 is pinned at 5 and 100 percent however high
    // the counter goes.
    if (20 * c <= 99) {
        progressBar(0, static_cast<float>(c), 20 * c, M1);
    } else {
        progressBar(0, 5.f, 100, M1);
    }
    // Bars 1 and 2 keep their scene state until their mode comes within reach.
    if (c >= 6) progressBar(1, static_cast<float>(c - 5), 20 * c - 100, M2);
    // The first ten wins are taken off: 13 wins give value 3 and 60 percent. Bar 1 is still
    // updated then with 160 percent, which progressBar shows as 100%.
    if (c >= 11) progressBar(2, static_cast<float>(c - 10), 20 * c - 200, M3);
}

// Slider BAR takes VALUE; its label shows PERCENT, or 100% with the mode's lock decorations hidden once full.
void Level_Selection::progressBar(int64_t bar, float value, int64_t percentValue,
                                  const std::vector<engine::Ref<engine::SceneObject>>& decorations) {
    // Slider and label are looked up separately, so a bar lacking one of them still updates the
    // other.
    if (engine::Slider* slider = checked::liveAt(modeProgressBar, bar, *this)) slider->setValue(value);
    engine::Text* label = checked::liveAt(modeProgressText, bar, *this);
    // Returning here leaves the decorations untouched. They are hidden once the bar is full, and
    // nothing in this method shows them again.
    if (percentValue <= 99) {
        if (label) label->setText(percent(percentValue));
        return;
    }
    if (label) label->setText(percent(100));
    for (int64_t i = 0; i < std::ssize(decorations); ++i) checked::setShownAt(decorations, i, false, *this);
}

void Level_Selection::LevelSelection() {
    checked::setShown(ChaptersPanel, false, *this);
    checked::setShown(LevelPanel, true, *this);
    LevelHandle();
}

// Works in two passes: first every button is put in its locked state, then those up to the open
// level are unlocked. Without the first pass, buttons opened for a mode with more progress would
// stay open after a switch to one with less.
void Level_Selection::LevelHandle() {
    // Kept in the member, not a local, because Level_Select compares its argument with it; it has
    // to be refreshed before the call at the end.
    unlockedLevel = engine::progress().get(engine::ProgressStore::indexedKey("UnlockedLevel", GameManager::Mode));
    for (int64_t i = 0; i < std::ssize(UnlockImg); ++i) {
        checked::setShownAt(UnlockImg, i, true, *this);
        checked::setShownAt(LevelTexts, i, false, *this);
        checked::setShownAt(LevelImg, i, false, *this);
    }
    // A stored index past every level button is bad data: open what there is, once, not billions of times.
    const int64_t buttons = std::max({std::ssize(UnlockImg), std::ssize(LevelTexts), std::ssize(LevelImg)});
    if (unlockedLevel >= buttons)
        engine::log::error("{}: open level {} has no button (UnlockImg, LevelTexts, LevelImg hold {})",
                           checked::who(*this), unlockedLevel, buttons);
    // The open level is itself included, so a stored 2 opens three buttons. With 10 buttons a
    // stored 12 stops at index 9, and with empty lists last is -1 and the loop does not run.
    const int64_t last = std::min<int64_t>(unlockedLevel, buttons - 1);
    for (int64_t i = 0; i <= last; ++i) {
        checked::setShownAt(UnlockImg, i, false, *this);
        checked::setShownAt(LevelTexts, i, true, *this);
        checked::setShownAt(LevelImg, i, true, *this);
    }
    Level_Select(unlockedLevel);
}

// A negative level is logged and a level above unlockedLevel is ignored silently; in both cases
// the earlier selection stays. Only an open level reaches the store, moves the selection mark and
// shows Continue.
void Level_Selection::Level_Select(int32_t levelNo) {
    if (levelNo < 0) {
        engine::log::error("{}: Level_Select: level {} does not exist; nothing chosen", checked::who(*this), levelNo);
    } else if (levelNo <= unlockedLevel) {
        engine::progress().set("SelectedLevel", levelNo);
        for (int64_t i = 0; i < std::ssize(SelectedImage); ++i) checked::setShownAt(SelectedImage, i, false, *this);
        checked::setShownAt(SelectedImage, levelNo, true, *this);
        checked::setShown(Continue, true, *this);
    }
    // Runs for refused levels too, so any call here ends the return from a won level.
    deactive();
}

// onStart reads this flag to choose its first mode. Once it is cleared, the next start of the
// screen opens on mode 1 unless something sets it again.
void Level_Selection::deactive() {
    GameManager::NextBtn = false;
}

void Level_Selection::Back2Main() {
    deactive();
    engine().loadScene("WeaponSelection");
}

void Level_Selection::ChangeMenu(std::string sprite) {
    if (engine::Image* bg = checked::live(mainBG, *this)) bg->sprite = engine::SpriteAsset{std::move(sprite)};
}

void Level_Selection::SelectChaper() {}

// Uses the sceneName that Chapter left behind. The routine is started by a string that matches the
// one registered in describe, so the two must change together.
void Level_Selection::Play() {
    checked::setShown(Loading, true, *this);
    startRoutine("loadingcircles", sceneName);
}

// The name is taken by value on purpose: a coroutine keeps its own copy across suspensions, where
// a reference could outlive its string. The parameter also hides the member of the same name.
engine::Routine Level_Selection::loadingcircles(std::string sceneName) {
    std::shared_ptr<engine::AsyncLoad> load = engine().loadSceneAsync(sceneName);
    if (!load) co_return;  // an unknown scene: the engine has said so
    // Holds the new scene back so that it does not replace this one while the loop is still
    // filling the bar; the loop lifts the hold.
    load->allowSceneActivation = false;
    while (!load->isDone) {
        if (engine::Image* bar = checked::live(loadingImage, *this))
            bar->setFillAmount(bar->fillAmount() + kLoadingStep);
        // 0.9 is the loader's mark for "everything loaded, only activation pending".
        if (load->progress == 0.9f) load->allowSceneActivation = true;
        // Hands control back to the engine once per pass. Without it the loop would block the
        // frame and the bar could not be seen to grow.
        co_await engine::nextFrame();
    }
}

void Level_Selection::OpenPromotedGame() {
    frontend::openAddress(*this, frontend::promotedGameUrl(links));
}

}  // namespace game
