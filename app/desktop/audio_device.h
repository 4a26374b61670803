// The sound device: the engine's mixer plays through it. Each frame the mixer hands over that frame's share of
// sound, which is queued on an SDL audio device a few hundredths of a second ahead of what is heard.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace app {

class AudioDevice : public engine::AudioOutput {
public:
    /// Opens the default sound device; null with why in WHY when there is none.
    static std::unique_ptr<AudioDevice> open(std::string& why);
    /// Closes the device.
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int32_t sampleRate() const override { return rate_; }
    void pull(engine::Audio& mixer, int32_t frames) override;

    /// Stops (true) or restarts (false) the device, as when the window goes to the background.
    void setPaused(bool paused);
    /// True while stopped.
    bool paused() const { return paused_; }
    /// Frames queued and not yet heard.
    int32_t queuedFrames() const;
    /// Frames of the mixer's sound handed to the device since it opened (silence padding aside).
    int64_t mixedFrames() const { return mixed_; }
    /// The name of SDL's audio driver in use.
    const std::string& driver() const { return driver_; }

private:
    AudioDevice() = default;

    uint32_t device_ = 0;
    int32_t rate_ = 48000;
    std::vector<float> buffer_;
    std::string driver_;
    bool paused_ = false;
    int64_t mixed_ = 0;
};

}  // namespace app
