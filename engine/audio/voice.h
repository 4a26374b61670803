// One sounding clip: where it is in the clip, and how it is moved on and mixed. A source owns its voices;
// the mixer moves them all in output frames, so the game's clock and the heard sound never drift apart.
#pragma once
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace engine {

struct Voice {
    const AudioClip* clip = nullptr;
    double cursor = 0.0;   // position in clip samples; counts down when the pitch is negative
    int32_t clipRate = 0;  // the clip's rate, kept so the position reads without the clip
    float gain = 1.f;      // a one-shot's volume scale
    bool active = false;

    /// Starts CLIP at its beginning (at its end for a negative PITCH).
    void start(const AudioClip& c, float pitch, float volumeScale = 1.f);
    /// Position in seconds of the clip.
    float seconds() const { return clipRate > 0 ? static_cast<float>(cursor / clipRate) : 0.f; }
};

/// Clip samples a voice of CLIP moves per output frame at PITCH and OUTPUTRATE.
double voiceStep(const AudioClip& clip, float pitch, int32_t outputRate);
/// Moves V on by FRAMES output frames without mixing it; it goes inactive once played out (never when LOOP).
void skipVoice(Voice& v, double step, int64_t frames, bool loop);
/// Adds FRAMES stereo frames of V into OUT (interleaved left, right) at gains LEFT and RIGHT, moving it on;
/// linear interpolation between samples does the resampling for pitch and rate.
void mixVoice(Voice& v, double step, bool loop, float* out, int32_t frames, float left, float right);

}  // namespace engine
