/*
 * Moves the playing sources on once per frame and mixes them on demand for an output. beginFrame
 * turns the frame's unscaled time into whole output frames, lets the output pull some of them
 * through mix, and passes what was not taken to skip, so sources keep pace whether or not their
 * sound is used. A source enters the set through track when it starts or resumes a sound, and
 * leaves in prune at the start of a later frame once it holds no voices. The volumes, the pause
 * flag and the listener are read at each mix, so a change is heard from the next one.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// Ids start at 1 because 0 in a source's trackedBy_ means that no service tracks it.
std::atomic<uint64_t> nextAudioId{1};
}  // namespace

Audio::Audio(Engine& engine, int32_t clipSampleRate)
    : engine_(engine), library_(clipSampleRate), id_(nextAudioId.fetch_add(1)) {
    sources_.reserve(64);
    engine_.addFrameService(*this);
    engine_.provide<Audio>(this);
    engine_.provide<AudioLibrary>(&library_);
}

Audio::~Audio() {
    // Voices point into this library: nothing may keep sounding once it is gone.
    for (Ref<AudioSource>& r : sources_)
        if (AudioSource* s = r.get()) s->dropVoices();
    // Each service is withdrawn only while it is still this object's, so another Audio that has
    // taken the slot stays registered.
    if (engine_.service<Audio>() == this) engine_.provide<Audio>(nullptr);
    if (engine_.service<AudioLibrary>() == &library_) engine_.provide<AudioLibrary>(nullptr);
    engine_.removeFrameService(*this);
}

void Audio::setVolume(float volume) {
    if (!std::isfinite(volume)) {
        log::error("audio: master volume is not a number; kept at {}", volume_);
        return;
    }
    volume_ = clamp01(volume);
}

void Audio::setMusicVolume(float volume) {
    if (!std::isfinite(volume)) {
        log::error("audio: music volume is not a number; kept at {}", musicVolume_);
        return;
    }
    musicVolume_ = clamp01(volume);
}

void Audio::setSoundVolume(float volume) {
    if (!std::isfinite(volume)) {
        log::error("audio: sound volume is not a number; kept at {}", soundVolume_);
        return;
    }
    soundVolume_ = clamp01(volume);
}

void Audio::setOutput(AudioOutput* output) {
    output_ = output;
}

void Audio::setListener(Ref<SceneObject> object) {
    listenerObject_ = object;
    // Forgetting the fixed pose means that once the object is gone the listener falls through to
    // the finder, not to an older place.
    listenerPoseSet_ = false;
}

void Audio::setListenerPose(Vec3 position, Quat rotation) {
    listenerObject_.reset();
    listenerPose_ = {position, rotation};
    listenerPoseSet_ = true;
}

Audio::ListenerPose Audio::listener() const {
    if (SceneObject* o = listenerObject_.get()) return {o->transform().position(), o->transform().rotation()};
    if (listenerPoseSet_) return listenerPose_;
    if (finder_)
        if (SceneObject* o = finder_()) return {o->transform().position(), o->transform().rotation()};
    return {};
}

void Audio::track(AudioSource& source) {
    // The id replaces a search of sources_: a second entry for one source would move it on twice
    // per frame.
    if (source.trackedBy_ == id_) return;
    source.trackedBy_ = id_;
    sources_.emplace_back(&source);
}

void Audio::prune() {
    std::erase_if(sources_, [this](const Ref<AudioSource>& r) {
        AudioSource* s = r.get();
        if (!s) return true;
        if (s->hasVoices()) return false;
        // Clearing the mark lets the next play track the source again; a mark left by another
        // service is not ours to clear.
        if (s->trackedBy_ == id_) s->trackedBy_ = 0;
        return true;
    });
}

size_t Audio::activeSourceCount() const {
    return static_cast<size_t>(std::count_if(sources_.begin(), sources_.end(), [](const Ref<AudioSource>& r) {
        const AudioSource* s = r.get();
        return s && s->hasVoices();
    }));
}

int32_t Audio::mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.f);
    const auto frames = static_cast<int32_t>(out.size() / 2);
    int32_t count = frames;
    // In a pull of 800 frames, a first buffer of 512 is mixed whole and leaves 288; a second one
    // gets 288 mixed frames and silence after them. Outside a pull the budget is -1 and sets no
    // limit.
    if (pullBudget_ >= 0) {
        count = std::min(count, pullBudget_);
        pullBudget_ -= count;
    }
    if (paused_ || count <= 0) return frames;
    const ListenerPose pose = listener();
    const int32_t rate = sampleRate();
    for (Ref<AudioSource>& r : sources_)
        if (AudioSource* s = r.get())
            s->mixInto(out.data(), count, rate, pose, volume_ * (s->music ? musicVolume_ : soundVolume_));
    // Sources are summed without a limit, so several loud ones together can pass ±1 until this
    // clamp.
    for (float& v : out) v = std::clamp(v, -1.f, 1.f);
    return frames;
}

void Audio::skip(int32_t frames) {
    if (paused_ || frames <= 0) return;
    const int32_t rate = sampleRate();
    for (Ref<AudioSource>& r : sources_)
        if (AudioSource* s = r.get()) s->advance(frames, rate);
}

void Audio::beginFrame(Engine& engine) {
    prune();
    const double want = carry_ + static_cast<double>(engine.time().unscaledDeltaTime()) * sampleRate();
    // Frame times arrive as floats (0.01f is a hair under 0.01 s): a whisker of slack keeps them whole.
    const double whole = std::floor(want + 1e-4);
    // At 48000 frames per second a 0.01f frame wants about 479.99999: whole becomes 480 and carry_
    // goes slightly negative, so the borrowed sliver is paid back next frame and no drift builds
    // up.
    carry_ = want - whole;
    // The cap comes before the cast because a huge time step would not fit in an int32_t.
    const auto frames = static_cast<int32_t>(std::min(whole, 1e9));
    if (frames <= 0) return;
    pullBudget_ = frames;
    output().pull(*this, frames);
    const int32_t left = pullBudget_;
    pullBudget_ = -1;
    skip(left);
}

}  // namespace engine
