/*
 * Keeps one ClipState per clip, holding the clip's time as worked out at syncedAt, and brings it
 * up to the game clock when something needs it. Calls that read or change playback therefore run
 * sync or syncAll first, then act. Clip time that has passed builds up as a span from eventFrom to
 * eventTo; collect turns the span into entries of pending_, and onFrame sends them. states_ runs
 * parallel to clips and is resized in indexOf and syncAll, so an index is good only after one of
 * these has run.
 */
#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {
// A clip counts as played out this close to its end: frame times summed in floating point must not hold it
// one frame longer than length ÷ speed.
constexpr double kEndSlack = 1e-5;
constexpr double kStartSlack = 1e-9;   // lets an event at the very start fire on the first pass
constexpr float kWeightSlack = 1e-5f;  // the same for a fade summed frame by frame
}  // namespace

// The casts pick the overloads without arguments. Clips are named through the one-argument
// wrappers, so crossFade called by name uses the default fade of 0.3 seconds.
void ClipPlayer::describe(TypeBuilder<ClipPlayer>& type) {
    type.field("clips", &ClipPlayer::clips)
        .field("defaultClip", &ClipPlayer::defaultClip)
        .field("playAutomatically", &ClipPlayer::playAutomatically)
        .method("play", static_cast<bool (ClipPlayer::*)()>(&ClipPlayer::play))
        .method("playClip", &ClipPlayer::playClip)
        .method("stop", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::stop))
        .method("stopClip", &ClipPlayer::stopClip)
        .method("crossFade", &ClipPlayer::crossFadeClip);
}

// An unknown clip uses its bare name as key, so after one failed play a stop of the same name is
// silent. "#inactive" is one key for the whole player, shared by play and crossFade.
bool ClipPlayer::firstReport(std::string_view key) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return false;
    warned_.emplace_back(key);
    return true;
}

double ClipPlayer::now() const {
    return engine().time().time();
}

// The reference points into defaultClip or clips, so it lasts only as long as they stay unchanged.
const std::string& ClipPlayer::defaultName() const {
    static const std::string none;
    if (!defaultClip.empty()) return defaultClip;
    return clips.empty() ? none : clips.front().name;
}

// Of clips with the same name the first is used. Any index returned is also valid in states_.
int ClipPlayer::indexOf(const std::string& name, const char* what) const {
    if (states_.size() != clips.size()) states_.resize(clips.size());
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    if (firstReport(name))
        log::error("{}: ClipPlayer has no clip named \"{}\"; {} ignored", object().name(), name, what);
    return -1;
}

float ClipPlayer::clipSpeed(size_t i) const {
    const float s = clips[i].speed;
    if (std::isfinite(s)) return s;
    if (firstReport("#speed:" + clips[i].name))
        log::error("{}: ClipPlayer.clips[{}].speed is not a number; the clip stands still", object().name(), i);
    return 0.f;
}

float ClipPlayer::clipLengthAt(size_t i) const {
    const float l = clips[i].length;
    if (std::isfinite(l) && l >= 0.f) return l;
    if (firstReport("#length:" + clips[i].name))
        log::error("{}: ClipPlayer.clips[{}].length {} is not a length; taken as 0", object().name(), i, l);
    return 0.f;
}

// The clock is read once, so that all clips are brought to the same moment.
void ClipPlayer::syncAll() const {
    if (states_.size() != clips.size()) states_.resize(clips.size());
    const double at = now();
    for (size_t i = 0; i < states_.size(); ++i) sync(i, at);
}

void ClipPlayer::sync(size_t i, double at) const {
    ClipState& s = states_[i];
    const double dt = at - s.syncedAt;
    // Moved even for a stopped clip, so time spent stopped is never added later.
    s.syncedAt = at;
    if (!s.playing || !(dt > 0.0)) return;
    const float speed = clipSpeed(i);
    s.time += dt * speed;
    // eventFrom stays behind: several syncs between two collects widen one span and lose no
    // events.
    s.eventTo = s.time;
    if (s.fadeRate != 0.f) {
        s.weight += static_cast<float>(s.fadeRate * dt);
        // A fade of 0.3 seconds has a rate of 3.33, so weight is 0.5 after 0.15 seconds.
        if (s.fadeRate > 0.f && s.weight >= 1.f - kWeightSlack) {
            s.weight = 1.f;
            s.fadeRate = 0.f;
        } else if (s.fadeRate < 0.f && s.weight <= kWeightSlack) {
            halt(i);
            // halt has already rewound the clip, so the end test below must not see it.
            return;
        }
    }
    if (clips[i].wrapMode != AnimationWrapMode::Once) return;
    const double length = clipLengthAt(i);
    // At speed 2 a clip of length 1 ends after half a second; played backward it ends on reaching
    // 0. A length of 0 ends at the first sync in which time has passed.
    if (speed >= 0.f ? s.time >= length - kEndSlack : s.time <= kEndSlack) {
        // Puts the end of the span exactly on the clip's end, whether time fell just short
        // (0.999995 of 1) or ran past it.
        s.eventTo = speed >= 0.f ? length : 0.0;
        halt(i);
    }
}

void ClipPlayer::collect(size_t i) const {
    ClipState& s = states_[i];
    if (s.eventFrom == s.eventTo) return;
    collectAnimationEvents(clips[i].events, s.eventFrom, s.eventTo, clipLengthAt(i),
                           clips[i].wrapMode == AnimationWrapMode::Loop, pending_);
    // Closes the span, so no stretch of clip time is collected twice.
    s.eventFrom = s.eventTo;
}

// Begins at the clip's first moment in its direction: 0 forward, or 2 for a clip of length 2 at
// speed -1. A position given to a stopped clip by setClipTime is replaced.
void ClipPlayer::start(size_t i, double at, float weight, float fadeRate) const {
    collect(i);
    ClipState& s = states_[i];
    const bool backward = clipSpeed(i) < 0.f;
    s.playing = true;
    s.time = backward ? clipLengthAt(i) : 0.0;
    s.syncedAt = at;
    s.weight = weight;
    s.fadeRate = fadeRate;
    s.eventFrom = s.time + (backward ? kStartSlack : -kStartSlack);
    s.eventTo = s.time;
}

void ClipPlayer::halt(size_t i) const {
    // Must come before the span is cleared below, or events passed since the last collect would be
    // lost.
    collect(i);
    ClipState& s = states_[i];
    s.playing = false;
    s.time = 0.0;
    s.weight = 0.f;
    s.fadeRate = 0.f;
    s.eventFrom = s.eventTo = 0.0;
}

bool ClipPlayer::play() {
    const std::string& name = defaultName();
    if (name.empty()) {
        if (firstReport("#default")) log::error("{}: ClipPlayer has no clips; play ignored", object().name());
        return false;
    }
    return play(name);
}

bool ClipPlayer::play(const std::string& name) {
    const int i = indexOf(name, "play");
    if (i < 0) return false;
    if (!isActiveAndEnabled()) {
        if (firstReport("#inactive"))
            log::warn("{}: ClipPlayer is disabled or its object inactive; play of \"{}\" ignored", object().name(),
                      name);
        return false;
    }
    // Comes before playing is tested: a clip of 1 second started at time 10 may still be marked as
    // playing at 11.2. The sync stops it, and it then starts afresh.
    syncAll();
    for (size_t j = 0; j < states_.size(); ++j)
        if (static_cast<int>(j) != i && states_[j].playing) halt(j);
    ClipState& s = states_[static_cast<size_t>(i)];
    if (s.playing) {
        // Also cancels a fade out that was under way.
        s.weight = 1.f;
        s.fadeRate = 0.f;
    } else {
        start(static_cast<size_t>(i), now(), 1.f, 0.f);
    }
    return true;
}

bool ClipPlayer::crossFade(const std::string& name, float fadeLength) {
    // NaN and infinite fades go to play as well.
    if (!(fadeLength > 0.f) || !std::isfinite(fadeLength)) return play(name);
    const int i = indexOf(name, "crossFade");
    if (i < 0) return false;
    if (!isActiveAndEnabled()) {
        if (firstReport("#inactive"))
            log::warn("{}: ClipPlayer is disabled or its object inactive; crossFade to \"{}\" ignored", object().name(),
                      name);
        return false;
    }
    syncAll();
    const float rate = 1.f / fadeLength;
    for (size_t j = 0; j < states_.size(); ++j) {
        if (static_cast<int>(j) == i || !states_[j].playing) continue;
        // The fade starts from the clip's present weight, so at 0.4 a fade of 0.3 seconds is over
        // after 0.12.
        states_[j].fadeRate = -rate;
    }
    ClipState& s = states_[static_cast<size_t>(i)];
    // A clip that was fading out turns round at its present weight and time.
    if (s.playing)
        s.fadeRate = s.weight < 1.f ? rate : 0.f;
    else
        start(static_cast<size_t>(i), now(), 0.f, rate);
    return true;
}

void ClipPlayer::stop() {
    // Brings in the events up to this moment; they go out at the next frame step.
    syncAll();
    for (size_t i = 0; i < states_.size(); ++i) halt(i);
}

void ClipPlayer::stop(const std::string& name) {
    const int i = indexOf(name, "stop");
    if (i < 0) return;
    sync(static_cast<size_t>(i), now());
    halt(static_cast<size_t>(i));
}

bool ClipPlayer::isPlaying() const {
    // A clip may have run out since the last frame step.
    syncAll();
    return std::any_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.playing; });
}

bool ClipPlayer::isPlaying(const std::string& name) const {
    const int i = indexOf(name, "isPlaying");
    if (i < 0) return false;
    sync(static_cast<size_t>(i), now());
    return states_[static_cast<size_t>(i)].playing;
}

float ClipPlayer::clipLength(const std::string& name) const {
    const int i = indexOf(name, "clipLength");
    return i < 0 ? 0.f : clipLengthAt(static_cast<size_t>(i));
}

float ClipPlayer::defaultClipLength() const {
    const std::string& name = defaultName();
    if (name.empty()) {
        if (firstReport("#default"))
            log::error("{}: ClipPlayer has no clips; its default clip length is 0", object().name());
        return 0.f;
    }
    return clipLength(name);
}

bool ClipPlayer::setSpeed(const std::string& name, float speed) {
    const int i = indexOf(name, "setSpeed");
    if (i < 0) return false;
    if (!std::isfinite(speed)) {
        log::error("{}: ClipPlayer speed of \"{}\" is not a number; ignored", object().name(), name);
        return false;
    }
    // Time already elapsed must count at the old speed: half a second at speed 1 adds 0.5, even if
    // the new speed is 2.
    sync(static_cast<size_t>(i), now());
    clips[static_cast<size_t>(i)].speed = speed;
    return true;
}

float ClipPlayer::speed(const std::string& name) const {
    const int i = indexOf(name, "speed");
    return i < 0 ? 0.f : clips[static_cast<size_t>(i)].speed;
}

float ClipPlayer::clipTime(const std::string& name) const {
    const int i = indexOf(name, "clipTime");
    if (i < 0) return 0.f;
    sync(static_cast<size_t>(i), now());
    return static_cast<float>(states_[static_cast<size_t>(i)].time);
}

void ClipPlayer::setClipTime(const std::string& name, float seconds) {
    const int i = indexOf(name, "setClipTime");
    if (i < 0) return;
    if (!std::isfinite(seconds)) {
        log::error("{}: ClipPlayer time of \"{}\" is not a number; ignored", object().name(), name);
        return;
    }
    sync(static_cast<size_t>(i), now());
    ClipState& s = states_[static_cast<size_t>(i)];
    // Events played through before the jump are still sent.
    collect(static_cast<size_t>(i));
    s.time = seconds;
    s.eventFrom = s.eventTo = seconds;  // a jump passes no events
}

float ClipPlayer::normalizedTime(const std::string& name) const {
    const int i = indexOf(name, "normalizedTime");
    if (i < 0) return 0.f;
    const float length = clipLengthAt(static_cast<size_t>(i));
    // A length of 0 gives 0 instead of a division by it. A looping clip of 1 second reads 2.5
    // after 2.5 seconds.
    return length > 0.f ? clipTime(name) / length : 0.f;
}

void ClipPlayer::setNormalizedTime(const std::string& name, float t) {
    const int i = indexOf(name, "setNormalizedTime");
    if (i < 0) return;
    // A fraction that is not finite is refused by setClipTime.
    setClipTime(name, t * clipLengthAt(static_cast<size_t>(i)));
}

float ClipPlayer::weight(const std::string& name) const {
    const int i = indexOf(name, "weight");
    if (i < 0) return 0.f;
    sync(static_cast<size_t>(i), now());
    const ClipState& s = states_[static_cast<size_t>(i)];
    return s.playing ? s.weight : 0.f;
}

// The pointer goes into clips and may dangle once a clip is added.
const AnimationClipInfo* ClipPlayer::findClip(const std::string& name) const {
    for (const AnimationClipInfo& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void ClipPlayer::addClip(std::string name, float length, AnimationWrapMode wrapMode, float speed) {
    // Its playback state is added by the next indexOf or syncAll.
    clips.push_back({std::move(name), length, speed, wrapMode, {}});
}

void ClipPlayer::onEnable() {
    // The test for clips keeps an empty player from logging an error here.
    if (playAutomatically && !clips.empty()) play();
}

void ClipPlayer::onDisable() {
    stop();
    // Must follow stop, which itself adds the last events to pending_.
    pending_.clear();  // an inactive object hears no events
}

void ClipPlayer::onFrame() {
    syncAll();
    // Clips that stopped have already handed over their events in halt; this adds those of clips
    // still playing.
    for (size_t i = 0; i < states_.size(); ++i) collect(i);
    if (pending_.empty()) return;
    // Receivers may play or stop clips: what they cause waits in pending_ for the next frame.
    std::swap(pending_, sending_);
    sendAnimationEvents(object(), sending_);
}

}  // namespace engine
