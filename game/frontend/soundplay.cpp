#include "game/frontend/soundplay.h"

#include "game/checked.h"

namespace game {

void soundplay::describe(engine::TypeBuilder<soundplay>& type) {
    type.field("audios", &soundplay::audios).method("PlaySound", &soundplay::PlaySound);
}

void soundplay::onStart() {
    audios = getComponent<engine::AudioSource>();
    if (!audios) engine::log::error("{}: audios: no AudioSource on this object", checked::who(*this));
    invokeRepeating("PlaySound", 20.f, 40.f);
}

void soundplay::PlaySound() {
    engine::AudioSource* source = checked::live(audios, *this);
    if (!source) return;
    source->play();                // resumes a paused clip where it stood…
    source->setPlaybackTime(0.f);  // …so rewind: every play starts from the top
}

}  // namespace game
