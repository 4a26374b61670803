/*
 * Handles the main menu's buttons and keys. Starting publishes the static instance, sees to the
 * menu music and resets the time scale; enabling refreshes the cash label, and each frame polls
 * two keys. Store links are handed to LinkScript::instance, while a video reward takes two steps,
 * the request in watchVideoAd and the payment in GiveReward. Cash and progress live in the store,
 * and the sound choice is also copied to GameManager.
 */
#include "game/frontend/MainMenus.h"

#include <limits>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/platform/platform.h"
#include "engine/platform/progress.h"
#include "engine/scene/engine.h"
#include "game/ads/AdMediator.h"
#include "game/checked.h"
#include "game/frontend/LinkScript.h"
#include "game/frontend/Sound.h"
#include "game/frontend/video_reward.h"
#include "game/progress/GameManager.h"

namespace game {

engine::Ref<MainMenus> MainMenus::instance;

namespace {
constexpr int32_t kFreeCoinsTaps = 20;  // taps that do nothing; the next one pays
constexpr int32_t kFreeCoinsCash = 1000000;
}  // namespace

void MainMenus::describe(engine::TypeBuilder<MainMenus>& type) {
    type.field("ExitDialogue", &MainMenus::ExitDialogue)
        .field("Loading", &MainMenus::Loading)
        .field("loadingcircle", &MainMenus::loadingcircle)
        .field("check", &MainMenus::check)
        .field("Sound_Check", &MainMenus::Sound_Check)
        .field("Sound_Btn", &MainMenus::Sound_Btn)
        .field("Sound_On", &MainMenus::Sound_On)
        .field("Sound_Off", &MainMenus::Sound_Off)
        .field("MM_Sound", &MainMenus::MM_Sound)
        .field("clicks", &MainMenus::clicks)
        .field("cashText", &MainMenus::cashText)
        .field("earnedCoins", &MainMenus::earnedCoins)
        .method("Exit_Dialogue", &MainMenus::Exit_Dialogue)
        .method("Exit_No", &MainMenus::Exit_No)
        .method("Exit_Yes", &MainMenus::Exit_Yes)
        .method("watchVideoAd", &MainMenus::watchVideoAd)
        .method("GiveReward", &MainMenus::GiveReward)
        .method("Play", &MainMenus::Play)
        .method("Rate_Us", &MainMenus::Rate_Us)
        .method("MoreGames", &MainMenus::MoreGames)
        .method("GameLink", &MainMenus::GameLink)
        .method("Sound", &MainMenus::Sound)
        .method("FreeCoins", &MainMenus::FreeCoins);
}

void MainMenus::onStart() {
    instance = this;
    frontend::ensureMenuMusic(*this, MM_Sound);
    // Time scale is global, so a value left by an earlier scene would otherwise carry over into
    // the menu.
    time().setTimeScale(1.f);
}

void MainMenus::onEnable() {
    showCash();
}

void MainMenus::onFrame() {
    auto* input = checked::serviceFor<engine::Input>(*this, "Input", "the Delete and Escape keys");
    if (!input) return;
    if (input->keyPressed(engine::Key::Delete)) {
        engine::progress().deleteAll();
        // Has to follow deleteAll, which would wipe this entry as well.
        engine::progress().set("Nos", 0);
    }
    if (input->keyPressed(engine::Key::Escape)) Exit_Dialogue();
}

// The flag, not the dialogue object, decides the next state, so Escape pressed twice opens and
// then closes it.
void MainMenus::Exit_Dialogue() {
    check = !check;
    checked::setShown(ExitDialogue, check, *this);
}

void MainMenus::Exit_No() {
    // Must be cleared along with hiding the dialogue; otherwise the next Exit_Dialogue would flip
    // the flag to false and hide it again instead of opening it.
    check = false;
    checked::setShown(ExitDialogue, false, *this);
}

void MainMenus::Exit_Yes() {
    if (auto* platform = checked::serviceFor<engine::Platform>(*this, "Platform", "quitting")) platform->quit();
}

void MainMenus::watchVideoAd() {
    frontend::askForRewardedVideo(frontend::kMainMenuReceiver);
}

void MainMenus::GiveReward() {
    frontend::payVideoReward(*this, earnedCoins, cashText);
}

// The load handle is dropped, so nothing here tracks progress or delays activation, unlike
// Level_Selection::loadingcircles.
void MainMenus::Play() {
    engine().loadSceneAsync("WeaponSelection");
}

void MainMenus::Rate_Us() {
    // The reference is filled when a LinkScript starts, so until then a press only logs a warning.
    if (LinkScript::instance)
        LinkScript::instance->Rate_Us();
    else
        engine::log::warn("{}: no LinkScript in the game; Rate_Us skipped", checked::who(*this));
}

void MainMenus::MoreGames() {
    if (LinkScript::instance)
        LinkScript::instance->MoreGames();
    else
        engine::log::warn("{}: no LinkScript in the game; MoreGames skipped", checked::who(*this));
}

void MainMenus::GameLink(std::string link) {
    frontend::openAddress(*this, link);
}

// The toggle follows this screen's own flag, so after coming back with sound off the first press pauses again.
void MainMenus::Sound() {
    auto* audio = checked::serviceFor<engine::Audio>(*this, "Audio", "the sound toggle");
    // True means sound is on. Both flags change even without an audio service, so the toggle keeps
    // alternating.
    if (Sound_Check) {
        if (audio) audio->setPaused(true);
        Sound_Check = false;
        GameManager::sound = false;
    } else {
        if (audio) audio->setPaused(false);
        Sound_Check = true;
        GameManager::sound = true;
    }
}

void MainMenus::FreeCoins() {
    // Stops at the largest int32_t, since incrementing past it would be signed overflow, which is
    // undefined.
    if (clicks < std::numeric_limits<int32_t>::max()) ++clicks;
    if (clicks > kFreeCoinsTaps) {
        engine::progress().set("Cash", kFreeCoinsCash);
        engine::progress().set("UnlockedLevel", 19);
    }
}

void MainMenus::showCash() {
    frontend::showCash(*this, cashText);
}

}  // namespace game
