// The settings screen, over the main menu or the pause dialog: look speed across and up and down, inverted look,
// the slower look while aiming, music and sound volume, which hand the fire button is under, and fullscreen. Each
// change takes effect at once and is written to the settings file; the hand is the level's own layout choice,
// kept in the progress store ("control") where the level's chooser reads it.
#pragma once
#include "engine/scene/behaviour.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class SettingsMenu : public engine::Behaviour {
public:
    // Scene data
    engine::Ref<engine::Slider> lookAcross, lookUpDown, aimSlowdown, music, sound;
    engine::Ref<engine::Text> lookAcrossText, lookUpDownText, aimSlowdownText, musicText, soundText;
    engine::Ref<engine::Text> invertText, fullscreenText;      // "On" or "Off"
    engine::Ref<engine::SceneObject> rightHanded, leftHanded;  // the marks of the chosen hand

    /// Shows the screen with the settings as they are.
    void Open();
    /// Hides it.
    void Close();
    /// The look speed across (a slider's value).
    void SetLookAcross(float value);
    /// The look speed up and down.
    void SetLookUpDown(float value);
    /// The look's share while aiming.
    void SetAimSlowdown(float value);
    /// The music volume.
    void SetMusic(float value);
    /// The sound volume.
    void SetSound(float value);
    /// Turns the inverted look on or off.
    void ToggleInvert();
    /// Turns fullscreen on or off.
    void ToggleFullscreen();
    /// Chooses the controls' layout: 0 fire on the right, 1 fire on the left.
    void SetControls(int32_t layout);

    static void describe(engine::TypeBuilder<SettingsMenu>& type);

private:
    void onEnable() override;
    void refresh();
    template <typename F>
    void change(F&& edit);
};

}  // namespace game
