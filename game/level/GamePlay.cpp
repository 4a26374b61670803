/*
 * Runs one level from setup to one of its ends. onCreate settles the level index and places the
 * player, onStart fills the labels and hands out rockets, and StartGame starts the countdown and
 * activates the level root. Kills, damage, an empty launcher and the countdown then lead to the
 * end methods, which clear timecheck and show a dialog. All but LevelFailed and WrongTarget also
 * set the time scale to 0, so the ways out set it back to 1. SelectedLevels indexes the parallel
 * level lists throughout.
 */
#include "game/level/GamePlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/platform/platform.h"
#include "engine/platform/progress.h"
#include "engine/scene/engine.h"
#include "game/ads/AdMediator.h"
#include "game/checked.h"
#include "game/frontend/LinkScript.h"
#include "game/level/Spawner.h"
#include "game/player/RPG.h"
#include "game/progress/GameManager.h"

namespace game {

engine::Ref<GamePlay> GamePlay::instance;

// Prefers the object that onCreate registered; the search serves calls made before that or after
// the registered object is gone.
GamePlay* GamePlay::find(const engine::Engine& engine) {
    if (GamePlay* game = instance.get()) return game;
    return engine.findObjectOfType<GamePlay>(true);
}

namespace {

// Stored values may come from a damaged save; sums of them must not overflow.
int32_t saturatingAdd(int32_t a, int32_t b) {
    // One operand is widened before the addition, because signed 32-bit overflow is undefined:
    // 2147483647 plus 1 stays 2147483647.
    return engine::clampToInt32(static_cast<int64_t>(a) + b);
}

std::string killsLabel(int32_t kills, int32_t total) {
    return std::to_string(kills) + " / " + std::to_string(total);
}

// The levels that ask for a rating once they are won.
bool asksForRating(int32_t mode, int32_t level) {
    // Levels are list indices from 0, so 4 and 9 are the fifth and tenth level. Mode 1 asks after
    // its second level as well.
    if (mode == 1) return level == 1 || level == 4 || level == 9;
    if (mode >= 2 && mode <= 4) return level == 4 || level == 9;
    return false;
}

}  // namespace

int32_t shownSeconds(float seconds) {
    // NaN needs its own test because it fails every comparison. The cap of 1e9 keeps the rounded
    // result within int32_t.
    if (std::isnan(seconds) || seconds <= 0.f) return 0;
    return engine::roundToInt(std::min(seconds, 1e9f));
}

// Splits the time into whole minutes and rounded seconds: 125.4 leaves 5.4 after 2 minutes and
// reads "02 : 05". Negative times and NaN read "00 : 00".
std::string timerLabel(float seconds) {
    // Level times are whole 32-bit seconds; the cap only keeps absurd values from overflowing the minutes.
    double s = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), 0.0, 1e12);
    int64_t minutes = static_cast<int64_t>(std::floor(s / 60.0));
    int32_t secs = engine::roundToInt(static_cast<float>(s - static_cast<double>(minutes) * 60.0));
    // Rounding can lift the remainder to a full minute: 119.7 leaves 59.7, which rounds to 60 and
    // must read "02 : 00", not "01 : 60".
    if (secs >= 60) {
        secs = 0;
        ++minutes;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%02lld : %02d", static_cast<long long>(minutes), secs);
    return text;
}

void GamePlay::LevelStats::describe(engine::TypeBuilder<LevelStats>& type) {
    type.field("LevelName", &LevelStats::LevelName)
        .field("Story", &LevelStats::Story)
        .field("levelTime", &LevelStats::levelTime)
        .field("TotalTargets", &LevelStats::TotalTargets)
        .field("rocketsQuantity", &LevelStats::rocketsQuantity)
        .field("LevelReward", &LevelStats::LevelReward);
}

// The delayed calls below name LevelCompleted, YouDiedGameOVer and RocketsEndedsFailed by these
// same strings, so a rename has to reach both places.
void GamePlay::describe(engine::TypeBuilder<GamePlay>& type) {
    type.field("Levels", &GamePlay::Levels)
        .field("Objectives", &GamePlay::Objectives)
        .field("Rocket", &GamePlay::Rocket)
        .field("_levelstats", &GamePlay::_levelstats)
        .field("PlayerPos", &GamePlay::PlayerPos)
        .field("SelectedLevels", &GamePlay::SelectedLevels)
        .field("jetShot", &GamePlay::jetShot)
        .field("Player", &GamePlay::Player)
        .field("NextBtn", &GamePlay::NextBtn)
        .field("timer", &GamePlay::timer)
        .field("Targets", &GamePlay::Targets)
        .field("Cash", &GamePlay::Cash)
        .field("PauseText", &GamePlay::PauseText)
        .field("yourReward", &GamePlay::yourReward)
        .field("CompleteJet", &GamePlay::CompleteJet)
        .field("FaileText", &GamePlay::FaileText)
        .field("experince", &GamePlay::experince)
        .field("LevelCompleteDG", &GamePlay::LevelCompleteDG)
        .field("GameCompleteDG", &GamePlay::GameCompleteDG)
        .field("PauseDG", &GamePlay::PauseDG)
        .field("TimeOverDG", &GamePlay::TimeOverDG)
        .field("RocketsEnded", &GamePlay::RocketsEnded)
        .field("ObjectiveDG", &GamePlay::ObjectiveDG)
        .field("LevelFailedDG", &GamePlay::LevelFailedDG)
        .field("RateUsDG", &GamePlay::RateUsDG)
        .field("wrongTagretFailed", &GamePlay::wrongTagretFailed)
        .field("totaltime", &GamePlay::totaltime)
        .field("timecheck", &GamePlay::timecheck)
        .field("unlimitTime", &GamePlay::unlimitTime)
        .field("unlimitBullet", &GamePlay::unlimitBullet)
        .field("gameWin", &GamePlay::gameWin)
        .field("HealthBar", &GamePlay::HealthBar)
        .field("audios", &GamePlay::audios)
        .field("sliderZoom", &GamePlay::sliderZoom)
        .field("rPG", &GamePlay::rPG)
        .field("HudMap", &GamePlay::HudMap)
        .field("expBar", &GamePlay::expBar)
        .method("UpdateKills", &GamePlay::UpdateKills)
        .method("WrongTarget", &GamePlay::WrongTarget)
        .method("LevelFailed", &GamePlay::LevelFailed)
        .method("DamagePlayer", &GamePlay::DamagePlayer)
        .method("DamagePlayers", &GamePlay::DamagePlayers)
        .method("RocketWaitTime", &GamePlay::RocketWaitTime)
        .method("StartGame", &GamePlay::StartGame)
        .method("Revive", &GamePlay::Revive)
        .method("Pause", &GamePlay::Pause)
        .method("Resume", &GamePlay::Resume)
        .method("Restart", &GamePlay::Restart)
        .method("MainMenu", &GamePlay::MainMenu)
        .method("Next_Level", &GamePlay::Next_Level)
        .method("RateUs", &GamePlay::RateUs)
        .method("OpenGameLink", &GamePlay::OpenGameLink)
        .method("SliderValueChange", &GamePlay::SliderValueChange)
        .method("UpdateCash", &GamePlay::UpdateCash)
        .method("DelayLevelComplete", &GamePlay::DelayLevelComplete)
        .method("DelayLevelFailed", &GamePlay::DelayLevelFailed)
        .method("LevelCompleted", &GamePlay::LevelCompleted)
        .method("YouDiedGameOVer", &GamePlay::YouDiedGameOVer)
        .method("RocketsEndedsFailed", &GamePlay::RocketsEndedsFailed);
}

// ---- Start of the level ----

void GamePlay::onCreate() {
    instance = this;
    gameWin = false;
    SelectedLevels = engine::progress().get("SelectedLevel");

    // A damaged save or the next-level button after the last level can name a level the scene does not hold:
    // play the nearest one that exists rather than read past the lists.
    const size_t count = std::min({Levels.size(), Objectives.size(), PlayerPos.size(), _levelstats.size()});
    // Shortest and longest differ exactly when the lists disagree, and the shortest bounds the
    // index so that each list has an entry for it. With lengths 10, 10, 9 and 10, count is 9 and a
    // stored index of 9 is pulled back to 8.
    if (count != std::max({Levels.size(), Objectives.size(), PlayerPos.size(), _levelstats.size()}))
        engine::log::warn("{}: the level lists disagree (Levels {}, Objectives {}, PlayerPos {}, _levelstats {})",
                          checked::who(*this), Levels.size(), Objectives.size(), PlayerPos.size(), _levelstats.size());
    if (count == 0) {
        engine::log::error("{}: the scene holds no level (Levels, Objectives, PlayerPos and _levelstats)",
                           checked::who(*this));
    } else if (SelectedLevels < 0 || static_cast<size_t>(SelectedLevels) >= count) {
        const int32_t played = SelectedLevels < 0 ? 0 : static_cast<int32_t>(count) - 1;
        engine::log::error("{}: stored SelectedLevel {} is outside the {} levels of this scene; playing level {}",
                           checked::who(*this), SelectedLevels, count, played);
        // Only the field is corrected; the stored SelectedLevel keeps its old value.
        SelectedLevels = played;
    }

    engine::SceneObject* spot = checked::liveAt(PlayerPos, SelectedLevels, *this);
    engine::SceneObject* player = checked::live(Player, *this);
    // The player moves only when both objects exist; otherwise it stays where the scene put it.
    if (spot && player) {
        player->transform().setPosition(spot->transform().position());
        player->transform().setRotation(spot->transform().rotation());
    }
}

void GamePlay::onStart() {
    checked::setLabel(Cash, std::to_string(engine::progress().get("Cash")), *this);
    const LevelStats* current = stats();
    checked::setLabel(Targets, killsLabel(jetShot, current ? current->TotalTargets : 0), *this);
    checked::setShown(ObjectiveDG, true, *this);
    if (current) {
        // A levelTime of 0 means no limit. totaltime is then 0 as well, which would count as
        // expired, but onFrame returns on unlimitTime before it looks at the clock, and the label
        // keeps "Infinite".
        if (current->levelTime == 0) {
            unlimitTime = true;
            checked::setLabel(timer, "Infinite", *this);
        }
        totaltime = static_cast<float>(current->levelTime);
    }
    // With GameManager::sound false the global pause is left as it stands.
    if (GameManager::sound) liftAudioPause();

    if (engine::SceneObject* panel = checked::liveAt(Objectives, SelectedLevels, *this)) {
        panel->setActive(true);
        // A label on the panel itself wins over one below it. Its text is copied to the pause
        // dialog, so the objective is written in one place only.
        engine::Text* objective = panel->getComponent<engine::Text>();
        if (!objective) objective = panel->getComponentInChildren<engine::Text>(true);
        if (objective)
            checked::setLabel(PauseText, objective->text, *this);
        else
            engine::log::error("{}: objective panel {} has no text label", checked::who(*this), panel->path());
    }
    handOverRockets();
}

// The allowance goes to the launcher the player actually holds; `Rocket` names one scene object, which is only
// the fallback for scenes without the launcher list.
void GamePlay::handOverRockets() {
    const LevelStats* current = stats();
    if (!current) return;
    int32_t ammo = current->rocketsQuantity;
    // A quantity of 0 sets the unlimited flag and hands over 999 rockets; 12 hands over exactly
    // 12.
    if (ammo == 0) {
        unlimitBullet = true;
        ammo = 999;
    }
    if (RPG* launcher = selectedLauncher()) launcher->ammo = ammo;
}

// Looks in rPG at the stored SelectedGun first and falls back to the launcher on Rocket. An index
// outside the list and an empty entry take the same fallback. The result is null when Rocket is
// missing or carries no launcher.
RPG* GamePlay::selectedLauncher() {
    const int32_t gun = engine::progress().get("SelectedGun");
    const bool listed = gun >= 0 && static_cast<size_t>(gun) < rPG.size();
    if (RPG* entry = listed ? rPG[static_cast<size_t>(gun)].get() : nullptr) return entry;
    // An empty list is an expected kind of scene, so only a filled list that lacks this launcher
    // is worth a warning.
    if (!rPG.empty())
        engine::log::warn("{}: rPG has no launcher {}; the rockets go to Rocket", checked::who(*this), gun);
    engine::SceneObject* rocket = checked::live(Rocket, *this);
    if (!rocket) return nullptr;
    RPG* launcher = rocket->getComponent<RPG>();
    if (!launcher) engine::log::error("{}: Rocket {} carries no launcher", checked::who(*this), rocket->path());
    return launcher;
}

void GamePlay::StartGame() {
    // The menu music survives scene changes and would otherwise play on through the level.
    if (engine::SceneObject* music = engine().findWithTag("sound")) engine().destroy(*music);
    checked::setShown(ObjectiveDG, false, *this);
    time().setTimeScale(1.f);
    // Lets onFrame count down; until this flag is set the time stands still, even with the level
    // loaded.
    timecheck = true;
    if (engine::SceneObject* root = checked::liveAt(Levels, SelectedLevels, *this)) root->setActive(true);
}

// ---- Play ----

void GamePlay::onFrame() {
    if (unlimitTime) return;
    if (timecheck && totaltime > 0.f) {
        totaltime -= time().deltaTime();
        checked::setLabel(timer, timerLabel(totaltime), *this);
    }
    // Tested after the subtraction, so the frame that uses up the time also ends the level. The
    // label already reads "00 : 00" then, because timerLabel limits negatives to 0. timeOver
    // clears timecheck, which keeps this branch from running again on the next frame.
    if (totaltime <= 0.f && timecheck) {
        totaltime = 0.f;
        time().setTimeScale(0.f);
        timeOver();
    }
}

void GamePlay::UpdateKills() {
    ++jetShot;
    const LevelStats* current = stats();
    checked::setLabel(Targets, killsLabel(jetShot, current ? current->TotalTargets : 0), *this);
    engine::log::debug("{}: kill {}", checked::who(*this), jetShot);
    // Equality rather than "at least" ties the win to the one kill that reaches the total: with 5
    // targets the fifth kill schedules it and a sixth does not, so the reward is not paid twice.
    if (current && jetShot == current->TotalTargets) {
        checked::setLabel(CompleteJet, std::to_string(jetShot), *this);
        checked::setLabel(FaileText, std::to_string(jetShot), *this);
        // The dialog labels are filled now, while the win itself follows 3 s later.
        invoke("LevelCompleted", 3.f);
    }
}

void GamePlay::DamagePlayer() {
    damage(2.f);
}

void GamePlay::DamagePlayers() {
    damage(1.5f);
}

// Every hit at or below 0 schedules another killed end; Revive drops them all.
void GamePlay::damage(float amount) {
    engine::Slider* health = checked::live(HealthBar, *this);
    if (!health) return;
    // The slider is the health store itself; there is no separate counter. The value is read back
    // for the test below, so any limit the slider applies is taken into account.
    health->setValue(health->value() - amount);
    // With 1.5 left, a hit of 2 empties the bar and the killed end follows 2 s later; with 3 left,
    // nothing is scheduled.
    if (health->value() <= 0.f) DelayLevelFailed(2.f);
}

// The launcher asks every frame while its reserve is empty; one pending end is enough, and keeps the queue from
// growing while a dialog holds time at 0.
void GamePlay::RocketWaitTime() {
    if (!isInvoking("RocketsEndedsFailed")) invoke("RocketsEndedsFailed", 4.f);
}

void GamePlay::DelayLevelComplete(float delay) {
    // Set at once rather than when the delay runs out, so that a rockets-ended call falling in
    // between finds the level won and does nothing.
    gameWin = true;
    invoke("LevelCompleted", delay);
}

void GamePlay::DelayLevelFailed(float delay) {
    invoke("YouDiedGameOVer", delay);
}

void GamePlay::Revive() {
    // The clock gets 120 s whatever was left on it. A level without a time limit ignores the
    // value, since onFrame returns before using it.
    totaltime = 120.f;
    timecheck = true;
    time().setTimeScale(1.f);
    checked::setShown(LevelFailedDG, false, *this);
    // The offer also sits on the killed dialog, which would otherwise stay over a running level.
    if (engine::SceneObject* killed = RocketsEnded.get()) killed->setActive(false);
    if (engine::Slider* health = checked::live(HealthBar, *this)) health->setValue(200.f);
    // Killed ends still waiting from earlier hits would otherwise stop the revived level seconds
    // later. A waiting rockets-ended call goes too; RocketWaitTime schedules a new one when the
    // launcher asks again.
    cancelDelayedCalls();
}

// ---- The ends ----

void GamePlay::LevelCompleted() {
    engine::ProgressStore& store = engine::progress();
    // Counts completions across levels and modes; the experience bar further down reads the raised
    // value back.
    store.set("counter", saturatingAdd(store.get("counter"), 1));
    showInterstitial();
    destroyHudMap();
    if (engine::SceneObject* root = checked::liveAt(Levels, SelectedLevels, *this)) root->setActive(false);
    timecheck = false;

    const std::string unlockKey = engine::ProgressStore::indexedKey("UnlockedLevel", GameManager::Mode);
    const int32_t unlocked = store.get(unlockKey);
    // Each mode stores its own unlocked index. With 3 stored, winning level 3 stores 4, while
    // winning level 1 again leaves it at 3, so a replay unlocks nothing. Once 10 is stored it
    // rises no further, and only a win at index 10 also shows the game-complete dialog and hides
    // the next button.
    if (unlocked < 10) {
        if (SelectedLevels == unlocked) store.set(unlockKey, unlocked + 1);
        GameManager::NextBtn = true;
        checked::setShown(LevelCompleteDG, true, *this);
    } else {
        checked::setShown(LevelCompleteDG, true, *this);
        if (SelectedLevels == unlocked) {
            checked::setShown(GameCompleteDG, true, *this);
            checked::setShown(NextBtn, false, *this);
            GameManager::NextBtn = false;
        }
    }

    if (store.get("rateus") == 0 && asksForRating(GameManager::Mode, SelectedLevels))
        checked::setShown(RateUsDG, true, *this);

    // Paid on every completion, replays included. Without stats for the level neither the cash nor
    // the reward label changes.
    if (const LevelStats* current = stats()) {
        store.set("Cash", saturatingAdd(store.get("Cash"), current->LevelReward));
        checked::setLabel(yourReward, std::to_string(current->LevelReward), *this);
    }

    // Ten completions fill the bar: 3 give a fill of 0.3 and "30 %", while 10 or more stay at 1
    // and "100%".
    const int32_t completions = store.get("counter");
    engine::Image* bar = checked::live(expBar, *this);
    if (completions >= 10) {
        if (bar) bar->setFillAmount(1.f);
        checked::setLabel(experince, "100%", *this);
    } else {
        if (bar) bar->setFillAmount(static_cast<float>(completions) * 0.1f);
        checked::setLabel(experince, std::to_string(static_cast<int64_t>(completions) * 10) + " %", *this);
    }
    // Holds the game behind the dialogs; Next_Level, Restart and MainMenu set the scale back to 1
    // before they load a scene.
    time().setTimeScale(0.f);
}

void GamePlay::timeOver() {
    showInterstitial();
    timecheck = false;
    checked::setShown(TimeOverDG, true, *this);
    time().setTimeScale(0.f);
}

void GamePlay::YouDiedGameOVer() {
    showInterstitial();
    timecheck = false;
    time().setTimeScale(0.f);
    // Despite its name this handle holds the killed dialog; running out of rockets shows
    // TimeOverDG instead.
    checked::setShown(RocketsEnded, true, *this);
}

// Stops the countdown but leaves the time scale alone, as WrongTarget does, so the scene goes on
// moving behind the dialog.
void GamePlay::LevelFailed() {
    showInterstitial();
    checked::setShown(LevelFailedDG, true, *this);
    timecheck = false;
}

void GamePlay::WrongTarget() {
    showInterstitial();
    checked::setShown(wrongTagretFailed, true, *this);
    timecheck = false;
}

void GamePlay::RocketsEndedsFailed() {
    // A win announced by DelayLevelComplete outranks an empty launcher.
    if (gameWin) return;
    timecheck = false;
    // The time-over dialog doubles as the rockets-ended one: its title is the first child's first child.
    if (engine::SceneObject* dialog = checked::live(TimeOverDG, *this)) {
        // Each step down is tested before the next, so a dialog built differently costs only the
        // title: the error is logged and the dialog still opens.
        engine::SceneObject* panel = dialog->children().empty() ? nullptr : dialog->children().front();
        engine::SceneObject* title = panel && !panel->children().empty() ? panel->children().front() : nullptr;
        engine::Text* label = title ? title->getComponent<engine::Text>() : nullptr;
        if (label)
            label->text = "Rockets Ended";
        else
            engine::log::error("{}: TimeOverDG has no title label at its first child's first child",
                               checked::who(*this));
        dialog->setActive(true);
    }
    time().setTimeScale(0.f);
}

// ---- Pause and the ways out ----

void GamePlay::Pause() {
    showInterstitial();
    time().setTimeScale(0.f);
    checked::setShown(PauseDG, true, *this);
    setAudioPause(true);
}

void GamePlay::Resume() {
    time().setTimeScale(1.f);
    checked::setShown(PauseDG, false, *this);
    // Pause silences the audio whatever the setting, but it comes back only while
    // GameManager::sound is true.
    if (GameManager::sound) liftAudioPause();
}

void GamePlay::Restart() {
    // The dialogs that lead here may have left the scale at 0, and the reloaded level needs
    // running time.
    time().setTimeScale(1.f);
    if (GameManager::sound) liftAudioPause();
    // The stored SelectedLevel is untouched, so the reloaded scene picks the same level again.
    engine().loadScene(std::string(modeSceneName(GameManager::Mode)));
}

void GamePlay::MainMenu() {
    time().setTimeScale(1.f);
    if (GameManager::sound) liftAudioPause();
    // LevelCompleted may have set this flag; going to the menu withdraws it.
    GameManager::NextBtn = false;
    engine().loadScene(std::string("MainMenu"));
}

void GamePlay::Next_Level() {
    time().setTimeScale(1.f);
    if (GameManager::sound) liftAudioPause();
    // Counts on from the level actually played, which can differ from the stored one after
    // onCreate's correction. After the last level this stores an index past the lists, which
    // onCreate pulls back.
    engine::progress().set("SelectedLevel", saturatingAdd(SelectedLevels, 1));
    engine().loadScene(std::string("LevelSelection"));
    destroyHudMap();
}

void GamePlay::RateUs() {
    if (LinkScript* links = LinkScript::instance.get())
        links->Rate_Us();
    else
        engine::log::warn("{}: no LinkScript in the game; Rate_Us skipped", checked::who(*this));
}

void GamePlay::OpenGameLink(std::string url) {
    engine::Platform* platform = engine().service<engine::Platform>();
    if (!platform) {
        engine::log::error("{}: no platform service; {} not opened", checked::who(*this), url);
        return;
    }
    platform->openUrl(url);  // refuses anything but http and https, and never goes through a shell
}

// One gun index picks both the slider and the launcher, so sliderZoom and rPG must keep the same
// order. The new value is dropped unless both exist.
void GamePlay::SliderValueChange() {
    const int32_t gun = engine::progress().get("SelectedGun");
    engine::Slider* zoom = checked::liveAt(sliderZoom, gun, *this);
    RPG* launcher = checked::liveAt(rPG, gun, *this);
    if (zoom && launcher) launcher->aimFOV = zoom->value();
}

void GamePlay::UpdateCash() {
    checked::setLabel(Cash, std::to_string(engine::progress().get("Cash")), *this);
}

// ---- Helpers ----

const GamePlay::LevelStats* GamePlay::stats() {
    // Looked up anew on each call, and null when the index has no entry, so callers test the
    // result before use.
    return checked::at(_levelstats, SelectedLevels, *this);
}

// The show is asynchronous and the level carries on at once; without a mediator there is simply no advert.
void GamePlay::showInterstitial() {
    if (AdMediator* ads = AdMediator::instance.get())
        ads->ShowInterstitial_B_A();
    else if (checked::firstReport(*this, "AdMediator.instance"))
        engine::log::warn("{}: no AdMediator in the game; ShowInterstitial_B_A skipped", checked::who(*this));
}

// Problems are reported under CALLER, the behaviour that needs the spawner. A missing root and a
// root without a Spawner both give null.
Spawner* GamePlay::levelSpawner(const engine::Behaviour& caller) {
    engine::SceneObject* root = checked::liveAt(Levels, SelectedLevels, caller, "GamePlay.Levels");
    if (!root) return nullptr;
    auto* spawner = root->getComponent<Spawner>();
    if (!spawner) checked::reportMissing(caller, "GamePlay.Levels", "Spawner on the level root " + root->path());
    return spawner;
}

GamePlay* GamePlay::findFor(const engine::Behaviour& caller, std::string_view step) {
    GamePlay* game = find(caller.engine());
    if (!game && checked::firstReport(caller, "GamePlay"))
        engine::log::error("{}: no GamePlay in the scene; {} skipped", checked::who(caller), step);
    return game;
}

void GamePlay::setAudioPause(bool paused) {
    engine::Audio* audio = engine().service<engine::Audio>();
    if (!audio) {
        engine::log::error("{}: no audio service; the global pause is unchanged", checked::who(*this));
        return;
    }
    audio->setPaused(paused);
}

void GamePlay::liftAudioPause() {
    setAudioPause(false);
}

// Markers that are gone already have nothing left to destroy.
void GamePlay::destroyHudMap() {
    // The handles stay in the list, so LevelCompleted and a later Next_Level can both run this.
    for (const auto& marker : HudMap)
        if (engine::SceneObject* o = marker.get()) engine().destroy(*o);
}

}  // namespace game
