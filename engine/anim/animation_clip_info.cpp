/*
 * Works out which timed events a stretch of clip playback has passed and delivers them as messages
 * to a scene object. The work is in two stages: collectAnimationEvents appends the crossed events,
 * in playback order, to a list the caller owns, and sendAnimationEvents sends that list and
 * empties it. Pending entries carry their own method name and argument, so sending does not go
 * back to the clip's event list. The records also register their fields by name here.
 */
#include "engine/anim/animation_clip_info.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"

namespace engine {
namespace {
constexpr int kMaxEventsPerPass = 64;  // a tiny looping clip over a long frame must not flood the object
}  // namespace

Value AnimationEventInfo::value() const {
    switch (argument) {
        case AnimationEventArgument::Float:
            return floatValue;
        case AnimationEventArgument::Int:
            return intValue;
        case AnimationEventArgument::String:
            return stringValue;
        // None, or a number outside the enum, sends an empty value.
        default:
            return {};
    }
}

// The strings are the registered field names and do not follow a renamed member by themselves.
void AnimationEventInfo::describe(TypeBuilder<AnimationEventInfo>& type) {
    type.field("time", &AnimationEventInfo::time)
        .field("method", &AnimationEventInfo::method)
        .field("argument", &AnimationEventInfo::argument)
        .field("floatValue", &AnimationEventInfo::floatValue)
        .field("intValue", &AnimationEventInfo::intValue)
        .field("stringValue", &AnimationEventInfo::stringValue);
}

void AnimationClipInfo::describe(TypeBuilder<AnimationClipInfo>& type) {
    type.field("name", &AnimationClipInfo::name)
        .field("length", &AnimationClipInfo::length)
        .field("speed", &AnimationClipInfo::speed)
        .field("wrapMode", &AnimationClipInfo::wrapMode)
        .field("events", &AnimationClipInfo::events);
}

void collectAnimationEvents(std::span<const AnimationEventInfo> events, double from, double to, double length,
                            bool loop, pool::Vector<PendingAnimationEvent>& out) {
    // Infinite times must be stopped here: the repeat counter below could not advance from one,
    // and its loop would not end.
    if (events.empty() || from == to || !std::isfinite(from) || !std::isfinite(to)) return;
    const bool forward = to > from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    // The starting time is left out and the end time included, so consecutive passes neither skip
    // nor repeat an event. Going 0 to 0.5 and then 0.5 to 1, an event at 0.5 fires in the first
    // pass only.
    auto crossed = [&](double t) { return forward ? (t > lo && t <= hi) : (t >= lo && t < hi); };
    // Occurrences are gathered as (time, index) and sorted, so events fire in playback order across repeats.
    struct Hit {
        double at;
        size_t index;
    };
    Hit hits[kMaxEventsPerPass];
    int count = 0;
    for (size_t i = 0; i < events.size() && count < kMaxEventsPerPass; ++i) {
        const double e = events[i].time;
        if (!std::isfinite(e)) continue;
        // A loop without a positive length is treated as a single pass, since the repeat count
        // divides by the length.
        if (!loop || !(length > 0.0)) {
            if (e >= 0.0 && e <= std::max(length, 0.0) && crossed(e)) hits[count++] = {e, i};
            continue;
        }
        if (e < 0.0 || e > length) continue;
        // Starts at the last repeat not after the lower end and walks up. With length 1, an event
        // at 0.25 and playback from 0.9 to 2.3, k starts at 0; 0.25 is not crossed, 1.25 and 2.25
        // are, and 3.25 ends the loop.
        for (double k = std::floor((lo - e) / length); count < kMaxEventsPerPass; k += 1.0) {
            const double t = e + k * length;
            if (t > hi) break;
            if (crossed(t)) hits[count++] = {t, i};
        }
    }
    // In playback order, ties in list order; by insertion, since a stable sort would take a buffer from the heap.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && (forward ? hits[j].at < hits[j - 1].at : hits[j].at > hits[j - 1].at); --j)
            std::swap(hits[j], hits[j - 1]);
    for (int h = 0; h < count; ++h) out.push_back({events[hits[h].index].method, events[hits[h].index].value()});
}

void sendAnimationEvents(SceneObject& object, pool::Vector<PendingAnimationEvent>& events) {
    for (PendingAnimationEvent& e : events) object.sendMessage(e.method, e.value, Receiver::Required);
    events.clear();
}

}  // namespace engine
