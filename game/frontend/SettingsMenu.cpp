/*
 * Shows and edits the settings held by the settings store. The setters and toggles, apart from
 * SetControls, go through change, which copies the settings, edits one field, stores the copy and
 * calls refresh. From the stored values refresh then redraws the sliders, labels and hand marks.
 * The controls' layout lives in the progress store, so SetControls writes it there directly.
 */
#include "game/frontend/SettingsMenu.h"

#include <cmath>
#include <string>

#include "engine/platform/progress.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/checked.h"

namespace game {
namespace {

// Rounds before the cast: 0.456 becomes 45.6 and reads "46 %", where a bare cast would cut it to
// 45.
std::string percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100.f))) + " %";
}

// Works in whole tenths so that rounding carries into the units: 1.96 becomes 20 tenths and reads
// "2.0×". Expects a value of 0 or more, since the remainder of a negative count is negative too.
std::string times(float v) {
    const int tenths = static_cast<int>(std::lround(v * 10.f));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "×";
}

// Setting without notification keeps a redraw from being taken for a player's change, which would
// run a setter and refresh again.
void show(engine::Slider* slider, float value) {
    if (slider) slider->setValueWithoutNotify(value);
}

}  // namespace

void SettingsMenu::describe(engine::TypeBuilder<SettingsMenu>& type) {
    type.field("lookAcross", &SettingsMenu::lookAcross)
        .field("lookUpDown", &SettingsMenu::lookUpDown)
        .field("aimSlowdown", &SettingsMenu::aimSlowdown)
        .field("music", &SettingsMenu::music)
        .field("sound", &SettingsMenu::sound)
        .field("lookAcrossText", &SettingsMenu::lookAcrossText)
        .field("lookUpDownText", &SettingsMenu::lookUpDownText)
        .field("aimSlowdownText", &SettingsMenu::aimSlowdownText)
        .field("musicText", &SettingsMenu::musicText)
        .field("soundText", &SettingsMenu::soundText)
        .field("invertText", &SettingsMenu::invertText)
        .field("fullscreenText", &SettingsMenu::fullscreenText)
        .field("rightHanded", &SettingsMenu::rightHanded)
        .field("leftHanded", &SettingsMenu::leftHanded)
        .method("Open", &SettingsMenu::Open)
        .method("Close", &SettingsMenu::Close)
        .method("SetLookAcross", &SettingsMenu::SetLookAcross)
        .method("SetLookUpDown", &SettingsMenu::SetLookUpDown)
        .method("SetAimSlowdown", &SettingsMenu::SetAimSlowdown)
        .method("SetMusic", &SettingsMenu::SetMusic)
        .method("SetSound", &SettingsMenu::SetSound)
        .method("ToggleInvert", &SettingsMenu::ToggleInvert)
        .method("ToggleFullscreen", &SettingsMenu::ToggleFullscreen)
        .method("SetControls", &SettingsMenu::SetControls);
}

void SettingsMenu::Open() {
    object().setActive(true);
    // The explicit refresh makes the values current whether or not the activation runs onEnable.
    refresh();
}

void SettingsMenu::Close() {
    object().setActive(false);
}

void SettingsMenu::onEnable() {
    refresh();
}

// Without a store EDIT does not run and the screen stays as it is.
template <typename F>
void SettingsMenu::change(F&& edit) {
    auto* store = checked::serviceFor<engine::SettingsStore>(*this, "SettingsStore", "the change of a setting");
    if (!store) return;
    // Starts from a copy of the complete current settings, so the fields EDIT leaves alone go back
    // to the store unchanged.
    engine::Settings s = store->get();
    edit(s);
    store->set(s);
    refresh();
}

void SettingsMenu::SetLookAcross(float v) {
    change([v](engine::Settings& s) { s.lookSensitivityX = v; });
}
void SettingsMenu::SetLookUpDown(float v) {
    change([v](engine::Settings& s) { s.lookSensitivityY = v; });
}
void SettingsMenu::SetAimSlowdown(float v) {
    change([v](engine::Settings& s) { s.aimSlowdown = v; });
}
void SettingsMenu::SetMusic(float v) {
    change([v](engine::Settings& s) { s.musicVolume = v; });
}
void SettingsMenu::SetSound(float v) {
    change([v](engine::Settings& s) { s.soundVolume = v; });
}
void SettingsMenu::ToggleInvert() {
    change([](engine::Settings& s) { s.invertLook = !s.invertLook; });
}
void SettingsMenu::ToggleFullscreen() {
    change([](engine::Settings& s) { s.fullscreen = !s.fullscreen; });
}

void SettingsMenu::SetControls(int32_t layout) {
    engine::progress().set("control", layout);
    refresh();
}

void SettingsMenu::refresh() {
    const auto* store = engine().service<engine::SettingsStore>();
    // Returns before anything is drawn, so without a settings store the hand marks do not move
    // either.
    if (!store) return;
    const engine::Settings& s = store->get();
    show(lookAcross.get(), s.lookSensitivityX);
    show(lookUpDown.get(), s.lookSensitivityY);
    show(aimSlowdown.get(), s.aimSlowdown);
    show(music.get(), s.musicVolume);
    show(sound.get(), s.soundVolume);
    auto label = [this](const engine::Ref<engine::Text>& t, std::string text) {
        // An empty label handle is passed over here, before the checked setter sees it.
        if (t) checked::setLabel(t, std::move(text), *this);
    };
    label(lookAcrossText, times(s.lookSensitivityX));
    label(lookUpDownText, times(s.lookSensitivityY));
    label(aimSlowdownText, percent(s.aimSlowdown));
    label(musicText, percent(s.musicVolume));
    label(soundText, percent(s.soundVolume));
    label(invertText, s.invertLook ? "On" : "Off");
    label(fullscreenText, s.fullscreen ? "On" : "Off");
    // The level's chooser reads layout 1 as the left hand and anything else as the right.
    const bool left = engine::progress().get("control") == 1;
    // The marks are opposites: layout 1 lights the left one, while 0 or an unexpected 7 lights the
    // right.
    if (engine::SceneObject* o = rightHanded.get()) o->setActive(!left);
    if (engine::SceneObject* o = leftHanded.get()) o->setActive(left);
}

}  // namespace game
