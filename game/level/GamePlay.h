// GamePlay — the level controller of a mode scene: objective, countdown, kills, health, the six ends of a level,
// reward and unlock, the pause menu and the ways out of the level.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

class RPG;
class Spawner;

class GamePlay : public engine::Behaviour {
public:
    /// One level's parameters, authored in the scene.
    struct LevelStats {
        std::string LevelName;
        std::string Story;
        int32_t levelTime = 0;        // seconds; 0 = no limit
        int32_t TotalTargets = 0;     // kills that complete the level
        int32_t rocketsQuantity = 0;  // 0 = unlimited (the launcher gets 999)
        int32_t LevelReward = 0;

        static void describe(engine::TypeBuilder<LevelStats>& type);
    };

    /// The controller of the loaded mode scene; empty once it is gone.
    static engine::Ref<GamePlay> instance;
    /// The level controller: instance, else the one in ENGINE's scenes (active or not), else null.
    static GamePlay* find(const engine::Engine& engine);

    // Scene data. Lists by level are indexed with SelectedLevels, lists by launcher with the stored "SelectedGun".
    std::vector<engine::Ref<engine::SceneObject>> Levels;      // level roots, inactive until play starts
    std::vector<engine::Ref<engine::SceneObject>> Objectives;  // objective panels, each with its text
    engine::Ref<engine::SceneObject> Rocket;                   // carries the launcher that takes the rockets
    std::vector<LevelStats> _levelstats;
    std::vector<engine::Ref<engine::SceneObject>> PlayerPos;  // firing spots
    engine::Ref<engine::SceneObject> Player;
    engine::Ref<engine::SceneObject> NextBtn;
    engine::Ref<engine::Text> timer, Targets, Cash, PauseText, yourReward, CompleteJet, FaileText, experince;
    engine::Ref<engine::SceneObject> LevelCompleteDG, GameCompleteDG, PauseDG, TimeOverDG, RocketsEnded, ObjectiveDG,
        LevelFailedDG, RateUsDG, wrongTagretFailed;
    engine::Ref<engine::Slider> HealthBar;  // its value is the player's health
    engine::Ref<engine::AudioSource> audios;
    std::vector<engine::Ref<engine::Slider>> sliderZoom;
    std::vector<engine::Ref<RPG>> rPG;  // launchers, by launcher index
    std::vector<engine::Ref<engine::SceneObject>> HudMap;
    engine::Ref<engine::Image> expBar;

    // State that targets, launchers and the weapon selector read.
    int32_t SelectedLevels = 0;
    int32_t jetShot = 0;
    bool unlimitBullet = false;

    /// Counts one destroyed target; the last one completes the level 3 s later.
    void UpdateKills();
    /// A civilian was destroyed: the wrong-target end.
    void WrongTarget();
    /// A hostile target got through: the failed end.
    void LevelFailed();
    /// A bomb hit: health −2.
    void DamagePlayer();
    /// A tank shell hit: health −1.5.
    void DamagePlayers();
    /// The launcher's reserve is empty: the rockets-ended end in 4 s.
    void RocketWaitTime();

    /// The objective was confirmed: play starts.
    void StartGame();
    /// A second chance: 120 s, full health, pending ends dropped, the failed and killed dialogs closed.
    void Revive();
    /// Opens the pause dialog and freezes the game.
    void Pause();
    /// Closes the pause dialog.
    void Resume();
    /// Plays the mode's scene again.
    void Restart();
    /// Leaves for the main menu.
    void MainMenu();
    /// Leaves for level selection with the next level chosen.
    void Next_Level();
    /// Opens the store's rate page.
    void RateUs();
    /// Opens URL in the browser (http and https only).
    void OpenGameLink(std::string url);
    /// The chosen launcher's aimed field of view follows its zoom slider.
    void SliderValueChange();
    /// Redraws the cash label from the store.
    void UpdateCash();
    /// Completes the level after DELAY seconds.
    void DelayLevelComplete(float delay);
    /// The killed end after DELAY seconds.
    void DelayLevelFailed(float delay);

    /// The completed end: counter, unlock, reward, experience.
    void LevelCompleted();
    /// The killed end.
    void YouDiedGameOVer();
    /// The rockets-ended end, unless a completion was requested.
    void RocketsEndedsFailed();

    /// Seconds left on the countdown.
    float timeLeft() const { return totaltime; }
    /// True when the level being played has a time limit.
    bool timeLimited() const { return !unlimitTime; }
    /// True while the level's countdown runs (a level without a time limit never counts down).
    bool countingDown() const { return timecheck && !unlimitTime; }

    /// The Spawner on the root of the level being played; null (logged once for CALLER) when the level or its
    /// spawner is missing.
    Spawner* levelSpawner(const engine::Behaviour& caller);
    /// The level controller for CALLER; without one CALLER logs (once) that STEP was skipped.
    static GamePlay* findFor(const engine::Behaviour& caller, std::string_view step);

    static void describe(engine::TypeBuilder<GamePlay>& type);

private:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    const LevelStats* stats();
    void timeOver();
    void liftAudioPause();
    void setAudioPause(bool paused);
    void destroyHudMap();
    void handOverRockets();
    RPG* selectedLauncher();
    void showInterstitial();
    void damage(float amount);

    float totaltime = 0.f;   // seconds left
    bool timecheck = false;  // countdown running
    bool unlimitTime = false;
    bool gameWin = false;  // a completion was requested through DelayLevelComplete
};

/// The whole seconds the countdown label shows for S seconds (0 for none or less).
int32_t shownSeconds(float seconds);
/// The countdown label for S seconds: "MM : SS", seconds rounded half to even, below 0 drawn as 0.
std::string timerLabel(float seconds);

}  // namespace game
