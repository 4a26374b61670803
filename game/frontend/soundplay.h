// soundplay — an ambient sound that plays every 40 s, the first time 20 s after start.
#pragma once
#include "engine/audio/audio_source.h"
#include "engine/scene/behaviour.h"

namespace game {

class soundplay : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audios;  // the audio source of this object, taken at start

    /// Plays audios from the start.
    void PlaySound();

    static void describe(engine::TypeBuilder<soundplay>& type);

private:
    void onStart() override;
};

}  // namespace game
