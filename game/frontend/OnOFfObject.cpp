/*
 * Enabling the object starts a routine that switches the sound source off after 16 s and on again
 * 40 s later, then starts its successor through OnSound, so the cycle repeats about every 56 s.
 */
#include "game/frontend/OnOFfObject.h"

#include "game/checked.h"

namespace game {

void OnOFfObject::describe(engine::TypeBuilder<OnOFfObject>& type) {
    type.field("thunder", &OnOFfObject::thunder)
        .method("OnSound", &OnOFfObject::OnSound)
        .method("offSound", &OnOFfObject::offSound);
}

void OnOFfObject::onEnable() {
    startRoutine("offSound");
}

void OnOFfObject::OnSound() {
    startRoutine("offSound");
}

engine::Routine OnOFfObject::offSound() {
    co_await engine::wait(16.f);
    switchThunder(false);
    co_await engine::wait(40.f);
    switchThunder(true);
    OnSound();
}

void OnOFfObject::switchThunder(bool on) {
    if (engine::AudioSource* source = checked::live(thunder, *this)) source->setEnabled(on);
}

}  // namespace game
