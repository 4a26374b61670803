// A sound emitter on a scene object: one main clip (play, pause, stop, loop) plus one-shots layered over it.
// Sources move on with unscaled frame time, as heard sound does (a time scale of 0 does not hold them); only
// the global pause of the Audio service holds them. A clip of length L at pitch p plays L ÷ |p| seconds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/voice.h"
#include "engine/scene/behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    // Scene data
    ClipAsset clip;             // the main clip, by name in the audio library
    float volume = 1.f;         // 0..1; values outside are limited when mixed
    float pitch = 1.f;          // playback rate; negative plays backwards from the end
    bool loop = false;          // the main clip repeats (one-shots never do)
    float spatialBlend = 0.f;   // 0 plain, 1 fully placed in the world: faded by distance and panned
    bool playOnAwake = true;    // plays the clip each time the source becomes active
    bool mute = false;          // silent, but keeps moving on
    bool music = false;         // follows the music volume rather than the sound volume
    float minDistance = 1.f;    // full volume inside this distance
    float maxDistance = 500.f;  // the fade stops here

    /// Plays `clip` from the start, or resumes it when paused; the one-shots stay. Needs an active source,
    /// a clip and the Audio service (each lack is logged once per source).
    void play();
    /// Plays CLIP once over whatever plays, at VOLUMESCALE × the volume; stop and pause take it too.
    void playOneShot(const ClipAsset& clip, float volumeScale = 1.f);
    /// The same by clip name.
    void playOneShot(const std::string& clipName, float volumeScale = 1.f);
    /// playOneShot by name at full scale (the one-argument form calls by name use).
    void playOneShotNamed(const std::string& clipName) { playOneShot(clipName, 1.f); }
    /// Holds the main clip and the one-shots where they are; isPlaying reads false until resumed.
    void pause();
    /// Resumes after pause.
    void unPause();
    /// Stops the main clip and every one-shot, and rewinds.
    void stop();
    /// True while the main clip or a one-shot sounds (also under the global pause), false when paused.
    bool isPlaying() const;
    /// True after pause until unPause, play or stop.
    bool isPaused() const { return paused_; }
    /// Playback position of the main clip in seconds (0 when it is not playing).
    float playbackTime() const;
    /// Moves the main clip to SECONDS (limited to its length).
    void setPlaybackTime(float seconds);
    /// Sets the volume, limited to 0..1.
    void setVolume(float v);
    /// One-shots still sounding.
    size_t oneShotCount() const;

    static void describe(TypeBuilder<AudioSource>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Audio;

    enum Problem : uint8_t {
        kNoService = 1,
        kNoClip = 2,
        kInactive = 4,
        kBadPitch = 8,
        kBadVolume = 16,
        kBadDistance = 32
    };

    Audio* audioFor(const char* what);
    bool mainCurrent() const { return main_.active && clip.name == mainName_; }
    bool hasVoices() const;
    void dropVoices();
    float checkedPitch();
    void advance(int64_t frames, int32_t outputRate);
    void mixInto(float* out, int32_t frames, int32_t outputRate, const Audio::ListenerPose& listener, float master);
    bool reportOnce(Problem p);

    Voice main_;
    std::string mainName_;          // the clip name the main voice was started with
    pool::Vector<Voice> oneShots_;  // sources come and go with every blast
    uint64_t trackedBy_ = 0;        // id of the Audio service moving this source on
    uint8_t reported_ = 0;
    bool paused_ = false;
};

}  // namespace engine
