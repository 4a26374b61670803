#include "engine/audio/voice.h"

#include <cmath>

namespace engine {
namespace {

// A clip counts as played out this close to its end, so float rounding of frame times cannot hold it
// one frame longer than length ÷ pitch.
constexpr double kEndSlack = 1e-6;

bool pastEnd(double cursor, double n, bool forward) {
    return forward ? cursor >= n - kEndSlack : cursor <= kEndSlack;
}

// Brings a looping cursor that ran off either end back inside the clip.
double wrapped(double cursor, double n, bool forward) {
    double c = std::fmod(cursor, n);
    if (c < 0.0) c += n;
    if (forward && c >= n - kEndSlack) c = 0.0;
    if (!forward && c <= kEndSlack) c = n;
    return c;
}

}  // namespace

void Voice::start(const AudioClip& c, float pitch, float volumeScale) {
    clip = &c;
    clipRate = c.sampleRate;
    cursor = pitch < 0.f ? static_cast<double>(c.samples.size()) : 0.0;
    gain = volumeScale;
    active = !c.samples.empty() && c.sampleRate > 0;
}

double voiceStep(const AudioClip& clip, float pitch, int32_t outputRate) {
    if (outputRate <= 0 || !std::isfinite(pitch)) return 0.0;
    return static_cast<double>(pitch) * clip.sampleRate / outputRate;
}

void skipVoice(Voice& v, double step, int64_t frames, bool loop) {
    if (!v.active || !v.clip) return;
    const double n = static_cast<double>(v.clip->samples.size());
    v.cursor += step * static_cast<double>(frames);
    const bool forward = step >= 0.0;
    if (!pastEnd(v.cursor, n, forward)) return;
    if (!loop || n <= 0.0)
        v.active = false;
    else
        v.cursor = wrapped(v.cursor, n, forward);
}

void mixVoice(Voice& v, double step, bool loop, float* out, int32_t frames, float left, float right) {
    if (!v.active || !v.clip) return;
    const std::vector<float>& s = v.clip->samples;
    const size_t count = s.size();
    const double n = static_cast<double>(count);
    if (count == 0) {
        v.active = false;
        return;
    }
    if (v.cursor > n) v.cursor = n;  // the clip was replaced by a shorter one
    const bool forward = step >= 0.0;
    for (int32_t k = 0; k < frames; ++k) {
        if (pastEnd(v.cursor, n, forward)) {
            if (!loop || n <= 0.0) {
                v.active = false;
                return;
            }
            v.cursor = wrapped(v.cursor, n, forward);
        }
        size_t i = static_cast<size_t>(v.cursor);
        if (i >= count) i = count - 1;
        const float frac = static_cast<float>(v.cursor - static_cast<double>(i));
        const size_t j = i + 1 < count ? i + 1 : (loop ? 0 : i);
        const float sample = s[i] + (s[j] - s[i]) * frac;
        out[2 * k] += sample * left;
        out[2 * k + 1] += sample * right;
        v.cursor += step;
    }
    if (!loop && pastEnd(v.cursor, n, forward)) v.active = false;
}

}  // namespace engine
