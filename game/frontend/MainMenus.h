// MainMenus — the main menu: cash balance, play, sound toggle, exit dialogue, store links, a rewarded video that
// pays 500 cash, the hidden free-coins tap counter, and the Delete (wipe) and Escape (exit dialogue) keys.
#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/asset.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class MainMenus : public engine::Behaviour {
public:
    /// The menu of the loaded scene; set at start and kept (empty once the menu is gone).
    static engine::Ref<MainMenus> instance;

    // Scene data
    engine::Ref<engine::SceneObject> ExitDialogue;
    engine::Ref<engine::SceneObject> Loading, loadingcircle;  // not driven by any operation
    bool check = false;                                       // the exit dialogue is shown
    bool Sound_Check = true;                    // this screen's sound toggle; not taken from GameManager.sound
    engine::Ref<engine::Image> Sound_Btn;       // not driven by any operation
    engine::SpriteAsset Sound_On, Sound_Off;    // not driven by any operation
    engine::Ref<engine::SceneObject> MM_Sound;  // menu music template, copied when none plays
    int32_t clicks = 0;                         // FreeCoins taps while this screen lives
    engine::Ref<engine::Text> cashText;
    engine::Ref<engine::SceneObject> earnedCoins;

    /// Opens the exit dialogue, or closes it when it is open.
    void Exit_Dialogue();
    /// Closes the exit dialogue.
    void Exit_No();
    /// Quits the application.
    void Exit_Yes();
    /// Asks the advert mediator for a rewarded video that pays into this menu.
    void watchVideoAd();
    /// Pays a watched video: 500 cash and the earned-coins notice.
    void GiveReward();
    /// Goes on to the weapon screen.
    void Play();
    /// Opens this app's store page through the store-link behaviour.
    void Rate_Us();
    /// Opens the maker's developer page through the store-link behaviour.
    void MoreGames();
    /// Opens LINK (set on the control) with the platform's URL opener.
    void GameLink(std::string link);
    /// Pauses all audio, or lifts the pause.
    void Sound();
    /// The hidden tap counter: from the 21st tap on, cash is set to 1000000.
    void FreeCoins();

    static void describe(engine::TypeBuilder<MainMenus>& type);

private:
    void onStart() override;
    void onEnable() override;
    void onFrame() override;

    void showCash();
};

}  // namespace game
