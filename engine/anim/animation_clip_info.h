// Scene-data records shared by the clip player and the animator: clips, their wrap modes and their events
// (a method sent by name to the object when playback passes a time).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/scene/registry.h"
#include "engine/scene/value.h"

namespace engine {

class SceneObject;

/// What a clip does at its end: stop, start again, or hold its last pose and count as playing.
enum class AnimationWrapMode : int32_t { Once, Loop, ClampForever };

/// The argument an animation event sends with its message.
enum class AnimationEventArgument : int32_t { None, Float, Int, String };

struct AnimationEventInfo {
    float time = 0.f;    // seconds into the clip
    std::string method;  // sent to every behaviour on the object; a missing receiver is logged
    AnimationEventArgument argument = AnimationEventArgument::None;
    float floatValue = 0.f;
    int32_t intValue = 0;
    std::string stringValue;

    /// The message argument this event carries.
    Value value() const;
    static void describe(TypeBuilder<AnimationEventInfo>& type);
};

struct AnimationClipInfo {
    std::string name;
    float length = 1.f;  // seconds at speed 1
    float speed = 1.f;   // negative plays backwards from the end
    AnimationWrapMode wrapMode = AnimationWrapMode::Once;
    std::vector<AnimationEventInfo> events;

    static void describe(TypeBuilder<AnimationClipInfo>& type);
};

/// An event that playback passed, waiting to be sent.
struct PendingAnimationEvent {
    std::string method;
    Value value;
};

/// Appends to OUT, in the order passed, the EVENTS whose time playback crossed going from clip time FROM to TO
/// (forward: FROM < t ≤ TO; backward: TO ≤ t < FROM). Times are unwrapped: with LOOP every repeat of LENGTH
/// counts, at most a bounded number per call; without it only event times within 0..LENGTH count.
void collectAnimationEvents(std::span<const AnimationEventInfo> events, double from, double to, double length,
                            bool loop, pool::Vector<PendingAnimationEvent>& out);
/// Sends each of EVENTS to OBJECT as a message that needs a receiver, then empties EVENTS.
void sendAnimationEvents(SceneObject& object, pool::Vector<PendingAnimationEvent>& events);

}  // namespace engine
