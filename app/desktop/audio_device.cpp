#include "app/desktop/audio_device.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace app {
namespace {
constexpr int32_t kRate = 48000;
// What is queued ahead of the ear: enough to ride out an uneven frame, little enough to answer a tap at once.
constexpr int32_t kAheadFrames = kRate / 20;  // 50 ms
constexpr int32_t kChunkFrames = kRate / 10;  // the most mixed in one go
constexpr uint32_t kBytesPerFrame = 2 * sizeof(float);
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device takes, so the mixer always works in one format.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        why = std::string("no sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioDevice> d(new AudioDevice);
    d->device_ = id;
    d->rate_ = kRate;
    d->buffer_.resize(static_cast<size_t>(kChunkFrames) * 2);
    const char* driver = SDL_GetCurrentAudioDriver();
    d->driver_ = driver ? driver : "?";
    SDL_PauseAudioDevice(id, 0);
    return d;
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::setPaused(bool paused) {
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    if (paused) SDL_ClearQueuedAudio(device_);
}

int32_t AudioDevice::queuedFrames() const {
    return static_cast<int32_t>(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame);
}

void AudioDevice::pull(engine::Audio& mixer, int32_t frames) {
    if (paused_) return;  // the frames pass unheard; the sources still move on
    const int32_t queued = queuedFrames();
    // Far ahead already (a slow device or a stall): this frame's sound is dropped rather than heard late.
    if (queued > 3 * kAheadFrames) return;
    // Run dry: a little silence first, so the next frames are not cut into clicks.
    if (queued < kAheadFrames / 4) {
        std::fill(buffer_.begin(), buffer_.begin() + kAheadFrames, 0.f);
        SDL_QueueAudio(device_, buffer_.data(), static_cast<uint32_t>(kAheadFrames / 2) * kBytesPerFrame);
    }
    while (frames > 0) {
        const int32_t n = std::min(frames, kChunkFrames);
        mixer.mix(std::span<float>(buffer_.data(), static_cast<size_t>(n) * 2));
        SDL_QueueAudio(device_, buffer_.data(), static_cast<uint32_t>(n) * kBytesPerFrame);
        mixed_ += n;
        frames -= n;
    }
}

}  // namespace app
