// Shared set-up for the audio tests: an engine with the Audio service and clips of known shape.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/register_audio_types.h"
#include "engine/core/log.h"

namespace audiotest {

/// A clip of SECONDS at RATE whose every sample is VALUE.
inline engine::AudioClip constantClip(const std::string& name, float seconds, int32_t rate, float value = 0.5f) {
    return {name, rate, std::vector<float>(static_cast<size_t>(std::lround(seconds * rate)), value), false};
}

/// A clip whose sample I is I ÷ 1000: mixing it shows exactly which samples were read.
inline engine::AudioClip rampClip(const std::string& name, size_t count, int32_t rate) {
    engine::AudioClip c{name, rate, std::vector<float>(count), false};
    for (size_t i = 0; i < count; ++i) c.samples[i] = static_cast<float>(i) / 1000.f;
    return c;
}

class AudioFixture : public ::testing::Test {
protected:
    // Registered first, so sources made here can be called by name.
    explicit AudioFixture(int32_t clipRate = 8000) : audio(engine, clipRate) {
        engine::registerAudioTypes(engine::Registry::global());
    }

    /// A new object at POSITION carrying a source.
    engine::AudioSource& makeSource(const char* name, engine::Vec3 position = {}) {
        engine::SceneObject& o = engine.activeScene().createObject(name);
        o.transform().setPosition(position);
        return o.addComponent<engine::AudioSource>();
    }

    engine::Engine engine;
    engine::Audio audio;
};

}  // namespace audiotest
