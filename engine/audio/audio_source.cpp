/*
 * Keeps one main voice and up to sixteen one-shots for a scene object, and moves or mixes them
 * when the Audio service asks. Starting a sound goes through audioFor to find the service, takes
 * the clip from that service's library, starts a voice and calls track so that the service will
 * drive this source. After that each pass arrives in mixInto when sound is wanted, or in advance
 * when only time passes. The voices point into the service's library, so they are dropped when
 * that service goes away or another one takes over.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {
constexpr size_t kMaxOneShots = 16;  // a source that is hammered drops its oldest one-shot, not the new one
}  // namespace

void AudioSource::describe(TypeBuilder<AudioSource>& type) {
    type.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("music", &AudioSource::music)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .method("play", &AudioSource::play)
        .method("pause", &AudioSource::pause)
        .method("unPause", &AudioSource::unPause)
        .method("stop", &AudioSource::stop)
        .method("playOneShot", &AudioSource::playOneShotNamed);
}

bool AudioSource::reportOnce(Problem p) {
    // Each problem has its own bit: after kNoClip (2) and kBadPitch (8) reported_ is 10, so a
    // second kNoClip is held back while kBadVolume (16) still gets through. Nothing clears the
    // bits again.
    if (reported_ & p) return false;
    reported_ |= p;
    return true;
}

// The common gate for play and playOneShot: null means the call must be dropped, and the reason
// has already been dealt with here. WHAT only names the call in the log.
Audio* AudioSource::audioFor(const char* what) {
    if (!isActiveAndEnabled()) {
        if (reportOnce(kInactive))
            log::warn("{}: AudioSource is disabled or its object inactive; {} ignored", object().name(), what);
        return nullptr;
    }
    Audio* audio = engine().service<Audio>();
    if (!audio) {
        if (reportOnce(kNoService))
            log::error("{}: AudioSource found no Audio service; {} ignored", object().name(), what);
        return nullptr;
    }
    // Voices made under another service point into its library.
    if (trackedBy_ != 0 && trackedBy_ != audio->id_) {
        dropVoices();
        trackedBy_ = 0;
    }
    return audio;
}

void AudioSource::play() {
    Audio* audio = audioFor("play");
    if (!audio) return;
    // Resuming needs the same clip as before the pause. If the clip field has changed since,
    // mainCurrent is false and the new clip starts from scratch below. Either way paused_ is
    // cleared, so held one-shots go on as well.
    if (paused_ && mainCurrent()) {
        paused_ = false;
        audio->track(*this);
        return;
    }
    if (clip.empty()) {
        if (reportOnce(kNoClip)) log::warn("{}: AudioSource.clip is empty; nothing to play", object().name());
        return;
    }
    main_.start(audio->library().get(clip.name), checkedPitch());
    // Kept as a copy, because mainCurrent compares it with the clip field to notice that the field
    // was changed.
    mainName_ = clip.name;
    paused_ = false;
    audio->track(*this);
}

void AudioSource::playOneShot(const ClipAsset& oneShot, float volumeScale) {
    playOneShot(oneShot.name, volumeScale);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    Audio* audio = audioFor("playOneShot");
    if (!audio) return;
    if (clipName.empty()) {
        if (reportOnce(kNoClip)) log::warn("{}: AudioSource.playOneShot was given no clip", object().name());
        return;
    }
    if (!std::isfinite(volumeScale)) {
        if (reportOnce(kBadVolume))
            log::error("{}: AudioSource.playOneShot volume scale is not a number", object().name());
        return;
    }
    // A source that never plays a one-shot allocates nothing for them, and the first few do not
    // make the vector grow step by step.
    if (oneShots_.capacity() == 0) oneShots_.reserve(4);
    // New voices join at the back, so the front one has been there longest. Removing it first
    // keeps the count at sixteen or below.
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    Voice& v = oneShots_.emplace_back();
    v.start(audio->library().get(clipName), checkedPitch(), std::max(0.f, volumeScale));
    // hasVoices counts entries and not their active flags, so a voice that did not start must not
    // stay in the list.
    if (!v.active) oneShots_.pop_back();
    audio->track(*this);
}

void AudioSource::pause() {
    // An idle source ignores the call, so isPaused does not turn true with nothing to resume.
    if (hasVoices()) paused_ = true;
}

void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::stop() {
    main_.active = false;
    main_.cursor = 0.0;
    oneShots_.clear();
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    // A changed clip field makes this false at once, although main_.active is cleared only by the
    // next advance or mixInto.
    if (mainCurrent()) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.active; });
}

float AudioSource::playbackTime() const {
    return mainCurrent() ? main_.seconds() : 0.f;
}

void AudioSource::setPlaybackTime(float seconds) {
    if (!std::isfinite(seconds)) {
        log::error("{}: AudioSource playback time is not a number; ignored", object().name());
        return;
    }
    if (!mainCurrent() || !main_.clip) return;
    const double n = static_cast<double>(main_.clip->samples.size());
    // With a clipRate of 22050, 1.5 seconds becomes sample 33075; negative times go to 0 and times
    // past the end to the sample count.
    main_.cursor = std::clamp(static_cast<double>(seconds) * main_.clipRate, 0.0, n);
}

void AudioSource::setVolume(float v) {
    if (!std::isfinite(v)) {
        log::error("{}: AudioSource.volume is not a number; ignored", object().name());
        return;
    }
    volume = clamp01(v);
}

size_t AudioSource::oneShotCount() const {
    return static_cast<size_t>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.active; }));
}

void AudioSource::onEnable() {
    if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() {
    // Stopping instead of pausing means that enabling the source again cannot pick up where the
    // sound left off.
    stop();
}

bool AudioSource::hasVoices() const {
    // Paused voices count too, which keeps a paused source in the service's set instead of being
    // pruned.
    return main_.active || !oneShots_.empty();
}

void AudioSource::dropVoices() {
    stop();
    // stop leaves the clip pointer in place; it is cleared here because the library behind it may
    // be about to go.
    main_.clip = nullptr;
}

float AudioSource::checkedPitch() {
    if (std::isfinite(pitch)) return pitch;
    if (reportOnce(kBadPitch))
        log::error("{}: AudioSource.pitch is not a number; the source stands still", object().name());
    // The field itself is left alone, so a valid pitch set later takes effect on the next pass.
    return 0.f;
}

void AudioSource::advance(int64_t frames, int32_t outputRate) {
    if (paused_) return;
    if (main_.active && clip.name != mainName_) main_.active = false;  // the clip field was changed: that ends it
    // Pitch is read afresh on each pass and shared by all voices, so changing it bends sounds that
    // are already playing, one-shots included.
    const float p = checkedPitch();
    if (main_.active) skipVoice(main_, voiceStep(*main_.clip, p, outputRate), frames, loop);
    for (Voice& v : oneShots_) skipVoice(v, voiceStep(*v.clip, p, outputRate), frames, false);
    std::erase_if(oneShots_, [](const Voice& v) { return !v.active; });
}

void AudioSource::mixInto(float* out, int32_t frames, int32_t outputRate, const Audio::ListenerPose& listener,
                          float master) {
    if (paused_ || !hasVoices()) return;
    float gain = std::isfinite(volume) ? clamp01(volume) * master : 0.f;
    if (!std::isfinite(volume) && reportOnce(kBadVolume))
        log::error("{}: AudioSource.volume is not a number; the source is silent", object().name());
    if (mute) gain = 0.f;
    float pan = 0.f;
    const float blend = std::isfinite(spatialBlend) ? clamp01(spatialBlend) : 0.f;
    if (blend > 0.f && gain > 0.f) {
        float nearest = minDistance, farthest = maxDistance;
        // The comparisons are negated so that NaN, for which every comparison is false, is caught
        // as well.
        if (!(nearest > 0.f) || !(farthest >= nearest) || !std::isfinite(farthest)) {
            if (reportOnce(kBadDistance))
                log::error("{}: AudioSource.minDistance/maxDistance ({}, {}) must satisfy 0 < min <= max",
                           object().name(), minDistance, maxDistance);
            // A minimum of 0 becomes 0.01. With a minimum of 10 and a maximum of 5 the maximum is
            // raised to 10, which leaves no fade at all.
            nearest = std::isfinite(nearest) ? std::max(nearest, 0.01f) : 1.f;
            farthest = std::isfinite(farthest) ? std::max(farthest, nearest) : nearest;
        }
        const Vec3 offset = transform().position() - listener.position;
        const float d = length(offset);
        // With the default distances of 1 and 500, a source 4 away fades to 0.25, and one beyond
        // 500 stays at 0.002 instead of reaching zero. A blend of 0.5 softens the 0.25 to 0.625.
        const float fade = nearest / std::clamp(d, nearest, farthest);  // inverse-distance roll-off
        gain *= lerp(1.f, fade, blend);
        // The offset is turned into the listener's own frame, where x over the distance runs from
        // -1 at the left to 1 at the right. A source on top of the listener has no direction and
        // stays centred, which also avoids dividing by zero.
        if (d > kEpsilon) pan = clamp((inverse(listener.rotation) * offset).x / d, -1.f, 1.f) * blend;
    }
    // Muted or silent sources skip the mixing but still move on, so they are at the right place
    // when they become audible again.
    if (gain <= 0.f) {
        advance(frames, outputRate);
        return;
    }
    // Balance rather than constant power: a source dead ahead (or not placed at all) plays at full level.
    const float left = gain * std::min(1.f, 1.f - pan), right = gain * std::min(1.f, 1.f + pan);
    // This path does not go through advance, so it has to end a main voice with a changed clip
    // itself.
    if (main_.active && clip.name != mainName_) main_.active = false;
    const float p = checkedPitch();
    if (main_.active) mixVoice(main_, voiceStep(*main_.clip, p, outputRate), loop, out, frames, left, right);
    for (Voice& v : oneShots_)
        mixVoice(v, voiceStep(*v.clip, p, outputRate), false, out, frames, left * v.gain, right * v.gain);
    std::erase_if(oneShots_, [](const Voice& v) { return !v.active; });
}

}  // namespace engine
