// The audio service: the global pause, the listener, and the mixer that moves every playing source on by
// the frame's unscaled time and hands the mixed frames to an output (silent when headless).
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/engine.h"

namespace engine {

class Audio;
class AudioSource;

/// Where mixed sound goes. The desktop implements it over the sound device; it is called on the main thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Frames per second the output plays.
    virtual int32_t sampleRate() const = 0;
    /// Once per frame: FRAMES stereo frames are this frame's share. Take them with mixer.mix(buffer) (the
    /// buffer holds 2 × frames interleaved floats) and queue them; frames not taken pass unheard.
    virtual void pull(Audio& mixer, int32_t frames) = 0;
};

/// The headless output: takes nothing, so the sources only move on and nothing is mixed.
class SilentOutput : public AudioOutput {
public:
    explicit SilentOutput(int32_t rate = 48000) : rate_(rate) {}
    int32_t sampleRate() const override { return rate_; }
    void pull(Audio&, int32_t) override {}

private:
    int32_t rate_;
};

class Audio : public FrameService {
public:
    /// Joins ENGINE's frame as its Audio and AudioLibrary services; clips are made at CLIPSAMPLERATE.
    explicit Audio(Engine& engine, int32_t clipSampleRate = 22050);
    /// Stops every source it moves and withdraws both services.
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// The global pause: while on, every source stands still where it is (and still counts as playing).
    void setPaused(bool paused) { paused_ = paused; }
    /// True while the global pause is on.
    bool paused() const { return paused_; }
    /// The master volume, limited to 0..1.
    void setVolume(float volume);
    float volume() const { return volume_; }
    /// The volume of the sources marked as music, limited to 0..1 (the player's setting).
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    /// The volume of every other source, limited to 0..1 (the player's setting).
    void setSoundVolume(float volume);
    float soundVolume() const { return soundVolume_; }

    /// The clips by name.
    AudioLibrary& library() { return library_; }
    /// Sends the mix to OUTPUT (which must outlive this or be replaced); null goes back to the silent one.
    void setOutput(AudioOutput* output);
    /// The output the mix goes to.
    AudioOutput& output() { return output_ ? *output_ : silent_; }
    /// Frames per second of the mix (the output's rate).
    int32_t sampleRate() const { return output_ ? output_->sampleRate() : silent_.sampleRate(); }

    /// Hears from OBJECT's position and facing while it exists.
    void setListener(Ref<SceneObject> object);
    /// Hears from a fixed place.
    void setListenerPose(Vec3 position, Quat rotation = {});
    /// How to find the listener when no object or pose is set (the desktop answers with the highest-priority
    /// camera's object); null finds none, and the listener stands at the origin.
    void setListenerFinder(std::function<SceneObject*()> finder) { finder_ = std::move(finder); }
    /// Where the listener is now (object, else pose, else finder, else the origin).
    Vec3 listenerPosition() const { return listener().position; }

    /// Mixes the next OUT.size() ÷ 2 stereo frames of every playing source into OUT and moves the sources on
    /// by them; silence (and no movement) under the global pause. Inside an output's pull, only that pull's
    /// share is mixed and the rest of OUT stays silent. Returns the frames written.
    int32_t mix(std::span<float> out);
    /// Moves every playing source on by FRAMES without mixing.
    void skip(int32_t frames);
    /// Sources with something playing or paused.
    size_t activeSourceCount() const;

    /// Moves the sources on by the frame's unscaled time through the output.
    void beginFrame(Engine& engine) override;

    struct ListenerPose {
        Vec3 position;
        Quat rotation;
    };

private:
    friend class AudioSource;
    /// Takes SOURCE into the set it moves on (once).
    void track(AudioSource& source);
    ListenerPose listener() const;
    void prune();

    Engine& engine_;
    AudioLibrary library_;
    SilentOutput silent_;
    AudioOutput* output_ = nullptr;
    std::vector<Ref<AudioSource>> sources_;
    Ref<SceneObject> listenerObject_;
    ListenerPose listenerPose_;
    bool listenerPoseSet_ = false;
    std::function<SceneObject*()> finder_;
    uint64_t id_;
    double carry_ = 0.0;       // fraction of an output frame left over from earlier frames
    int32_t pullBudget_ = -1;  // frames the current pull may still mix; -1 outside a pull
    float volume_ = 1.f;
    float musicVolume_ = 1.f;
    float soundVolume_ = 1.f;
    bool paused_ = false;
};

}  // namespace engine
