// The clip player: named clips played one at a time (or cross-faded), on the object's scaled clock.
// A clip of length L at speed s plays L ÷ |s| seconds of scaled time and then stops; Loop and ClampForever
// clips play until stopped. Playback is worked out from the game clock whenever it is read, so every behaviour
// of a frame sees the same state whatever the update order; events are sent during the player's frame step.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/animation_clip_info.h"
#include "engine/scene/behaviour.h"

namespace engine {

class ClipPlayer : public Behaviour {
public:
    // Scene data
    std::vector<AnimationClipInfo> clips;
    std::string defaultClip;        // empty: the first clip
    bool playAutomatically = true;  // plays the default clip each time the player becomes active

    /// Plays the default clip (see play(name)); false, logged, when there is none.
    bool play();
    /// Plays clip NAME at full weight and stops the others; a clip already playing goes on without rewinding.
    /// False, logged once per name, for an unknown clip or while the player is inactive.
    bool play(const std::string& name);
    /// Fades NAME in and every other playing clip out over FADELENGTH seconds (those stop when faded out);
    /// a fade of 0 or less is play(NAME).
    bool crossFade(const std::string& name, float fadeLength = 0.3f);
    /// Stops every clip and rewinds them.
    void stop();
    /// Stops clip NAME and rewinds it.
    void stop(const std::string& name);
    /// True while any clip plays (fading out counts).
    bool isPlaying() const;
    /// True while clip NAME plays.
    bool isPlaying(const std::string& name) const;

    /// Length of clip NAME in seconds at speed 1 (0, logged, when unknown).
    float clipLength(const std::string& name) const;
    /// Length of the default clip (0, logged, when there is none).
    float defaultClipLength() const;
    /// Sets the playback speed of clip NAME (a playing clip goes on from where it is); false when unknown.
    bool setSpeed(const std::string& name, float speed);
    /// Playback speed of clip NAME (0 when unknown).
    float speed(const std::string& name) const;
    /// Seconds into clip NAME; looping and clamped clips count on past their length.
    float clipTime(const std::string& name) const;
    /// Moves clip NAME to SECONDS.
    void setClipTime(const std::string& name, float seconds);
    /// clipTime ÷ length of clip NAME.
    float normalizedTime(const std::string& name) const;
    /// Moves clip NAME to the fraction T of its length.
    void setNormalizedTime(const std::string& name, float t);
    /// Blend weight of clip NAME, 0..1 (0 when it is not playing).
    float weight(const std::string& name) const;
    /// The clip named NAME, or null (never logged).
    const AnimationClipInfo* findClip(const std::string& name) const;
    /// Appends a clip (code-built scenes and tests).
    void addClip(std::string name, float length, AnimationWrapMode wrapMode = AnimationWrapMode::Once,
                 float speed = 1.f);

    /// play(NAME), stop(NAME) and crossFade(NAME) under their own names, for calls by name.
    bool playClip(const std::string& name) { return play(name); }
    void stopClip(const std::string& name) { stop(name); }
    bool crossFadeClip(const std::string& name) { return crossFade(name); }

    static void describe(TypeBuilder<ClipPlayer>& type);

protected:
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    struct ClipState {
        double time = 0.0;                      // seconds into the clip, unwrapped
        double syncedAt = 0.0;                  // game time TIME was worked out for
        double eventFrom = 0.0, eventTo = 0.0;  // clip times whose events are not yet collected
        float weight = 0.f;
        float fadeRate = 0.f;  // weight per second; reaching 0 stops the clip
        bool playing = false;
    };

    int indexOf(const std::string& name, const char* what) const;
    const std::string& defaultName() const;
    double now() const;
    void syncAll() const;
    void sync(size_t i, double at) const;
    void start(size_t i, double at, float weight, float fadeRate) const;
    void halt(size_t i) const;
    void collect(size_t i) const;
    float clipSpeed(size_t i) const;
    float clipLengthAt(size_t i) const;
    bool firstReport(std::string_view key) const;

    // Playback is a function of the clock, brought up to date when read: hence mutable.
    mutable pool::Vector<ClipState> states_;
    mutable pool::Vector<PendingAnimationEvent> pending_, sending_;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
