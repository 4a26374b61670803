// Level_Selection — the level-selection screen: a chapter panel (modes 1–4, opened by levels won overall) and a
// level panel (levels opened one after another), the play button's loading bar, cash, three progress bars toward
// the locked modes and the targets and rockets info of the mode's current level. Its choices reach the level
// scene only through the store ("SelectedMode", "SelectedLevel") and the game globals.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/frontend/store_links.h"

namespace game {

class Level_Selection : public engine::Behaviour {
public:
    /// The two info strings of one level, as written in the scene.
    struct LevelStats {
        std::string text1;  // shown in totalTargets
        std::string Text2;  // shown in totalRockets

        static void describe(engine::TypeBuilder<LevelStats>& type);
    };
    /// The level info of one mode, by level index.
    struct levelModes {
        std::vector<LevelStats> Levels;

        static void describe(engine::TypeBuilder<levelModes>& type);
    };

    // Scene data. Lists by mode are indexed by mode − 1, lists by level by level index.
    std::vector<levelModes> levelModesStats;
    std::vector<engine::Ref<engine::SceneObject>> UnlockImg, SelectedImage, LevelImg, LevelTexts;
    engine::Ref<engine::SceneObject> Loading;
    engine::Ref<engine::SceneObject> MM_Sound;  // menu music template, copied when none plays
    engine::Ref<engine::SceneObject> loadingcircle;
    engine::Ref<engine::SceneObject> Continue;
    engine::Ref<engine::SceneObject> ChaptersPanel, LevelPanel;
    engine::Ref<engine::SceneObject> LockImage, ChapterBtn;  // read by no operation
    engine::Ref<engine::Text> Cash;
    int32_t unlockedLevel = 0;  // highest open level of the current mode (LevelHandle)
    std::string sceneName;      // scene of the chosen mode (Chapter)
    std::vector<engine::Ref<engine::SceneObject>> currentImage, sideImages;
    engine::Ref<engine::SceneObject> istMode, sndMode, TRDMode;  // lock notices of modes 2, 3 and 4
    engine::Ref<engine::SceneObject> startButton;
    engine::Ref<engine::Image> loadingImage;
    std::vector<std::string> modeNames;
    engine::Ref<engine::Text> texts, totalRockets, totalTargets;
    engine::SpriteAsset Bg1, Bg2;
    engine::Ref<engine::Image> mainBG;
    std::vector<engine::Ref<engine::Slider>> modeProgressBar;  // toward modes 2, 3 and 4
    std::vector<engine::Ref<engine::Text>> modeProgressText;
    std::vector<engine::Ref<engine::Image>> modeprogressImage;  // read by no operation
    std::vector<engine::Ref<engine::Image>> innerImages;
    std::vector<engine::SpriteAsset> innerSprites, innerImage2, innerIMage3, innerImage4;  // artwork of modes 1–4
    std::vector<engine::Ref<engine::SceneObject>> M1, M2, M3;  // lock decorations of modes 2, 3 and 4
    frontend::StoreLinks links;                                // the promoted game's page

    /// Chooses mode CHAPTERNO (1–4): globals, "SelectedMode", lock gate, highlights and level info.
    void Chapter(int32_t chapterno);
    /// Refreshes the three progress bars from "counter".
    void ProgressBarCheck();
    /// Switches from the chapter panel to the level panel.
    void LevelSelection();
    /// Refreshes the level buttons of the current mode and preselects its highest open level.
    void LevelHandle();
    /// Chooses level LEVELNO when it is open.
    void Level_Select(int32_t levelNo);
    /// GameManager.NextBtn ← false.
    void deactive();
    /// Back to the weapon screen.
    void Back2Main();
    /// The backdrop shows SPRITE.
    void ChangeMenu(std::string sprite);
    /// No effect.
    void SelectChaper();
    /// Loads the chosen mode behind the loading panel.
    void Play();
    /// Loads SCENENAME asynchronously, filling the loading bar each frame; activation waits for the full load.
    engine::Routine loadingcircles(std::string sceneName);
    /// Opens the store page of a promoted game of the same maker.
    void OpenPromotedGame();

    static void describe(engine::TypeBuilder<Level_Selection>& type);

private:
    void onEnable() override;
    void onStart() override;

    void applyArtwork(const std::vector<engine::SpriteAsset>& sprites);
    void lockGate(int32_t threshold, const engine::Ref<engine::SceneObject>& notice,
                  const std::vector<engine::SpriteAsset>& sprites);
    void progressBar(int64_t bar, float value, int64_t percentValue,
                     const std::vector<engine::Ref<engine::SceneObject>>& decorations);
};

}  // namespace game
