/*
 * Turns parameter names into entries of values_, and moves a list of states forward by the frame
 * time. Setters and getters all go through slot, which pairs values_ with declaredParameters by
 * index and answers null for a name or type that does not fit. Each frame onFrame lets chooseState
 * pick a state, calls enterState when the pick changed, advances stateTime_ and gathers the events
 * between the old and new times. Messages tied to a name or state pass through firstReport, so
 * that a fault met every frame is logged once.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr double kStartSlack = 1e-9;  // lets an event at a state's very start fire when it is entered

const char* typeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enum.
    return "?";
}

}  // namespace

float dampedStep(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Written as a negation so that NaN also takes this branch.
    if (!(smoothTime > 0.f)) {
        velocity = 0.f;
        return target;
    }
    if (!(deltaTime > 0.f)) return current;
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    // With smoothTime 0.2 and deltaTime 0.1, omega is 10, x is 1 and e is 1 ÷ 2.715 = 0.368. From
    // 0 towards 1 at rest, change and k are both -1, so velocity becomes 3.68 and the result 1 - 2
    // · 0.368 = 0.26.
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float k = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * k) * e;
    float out = target + (change + k) * e;
    // A rising value has passed when it lands above the target, a falling one when it lands on or
    // below it.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = 0.f;
    }
    return out;
}

void AnimatorParameter::describe(TypeBuilder<AnimatorParameter>& type) {
    type.field("name", &AnimatorParameter::name)
        .field("type", &AnimatorParameter::type)
        .field("defaultBool", &AnimatorParameter::defaultBool)
        .field("defaultFloat", &AnimatorParameter::defaultFloat)
        .field("defaultInt", &AnimatorParameter::defaultInt);
}

void AnimatorState::describe(TypeBuilder<AnimatorState>& type) {
    type.field("name", &AnimatorState::name)
        .field("condition", &AnimatorState::condition)
        .field("length", &AnimatorState::length)
        .field("speed", &AnimatorState::speed)
        .field("loop", &AnimatorState::loop)
        .field("events", &AnimatorState::events);
}

// Only the declared data is registered; the current values, state and time are not.
void Animator::describe(TypeBuilder<Animator>& type) {
    type.field("parameters", &Animator::declaredParameters)
        .field("states", &Animator::states)
        .field("speed", &Animator::speed)
        .method("setTrigger", &Animator::setTrigger)
        .method("resetTrigger", &Animator::resetTrigger);
}

// Keys are never removed, so a report stays silent for the animator's whole life. Prefixes such as
// "#type:" keep the different reports about one name apart.
bool Animator::firstReport(std::string_view key) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return false;
    warned_.emplace_back(key);
    return true;
}

// Existing slots keep their values and only missing ones get defaults, so a default edited later
// shows only after resetParameters. Pairing is by index: appending a parameter disturbs nothing,
// while inserting one in the middle shifts the values after it to other parameters.
void Animator::fitValues() const {
    if (values_.size() > declaredParameters.size()) values_.resize(declaredParameters.size());
    while (values_.size() < declaredParameters.size()) {
        const AnimatorParameter& p = declaredParameters[values_.size()];
        values_.push_back({p.defaultFloat, 0.f, p.defaultInt, p.defaultBool});
    }
}

// The first parameter with the name decides, even if a later namesake has the wanted type. The
// pointer goes into values_, so it must not be kept across a change of the parameter list.
Animator::Slot* Animator::slot(std::string_view name, Want want, const char* what) const {
    fitValues();
    for (size_t i = 0; i < declaredParameters.size(); ++i) {
        const AnimatorParameter& p = declaredParameters[i];
        if (p.name != name) continue;
        const bool fits = want == Want::Boolean
                              ? (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger)
                          : want == Want::Float ? p.type == AnimatorParameterType::Float
                                                : p.type == AnimatorParameterType::Int;
        if (fits) return &values_[i];
        if (firstReport(std::string("#type:").append(name)))
            log::warn("{}: Animator parameter \"{}\" is a {} parameter; {} ignored", object().name(), name,
                      typeName(p.type), what);
        return nullptr;
    }
    if (firstReport(name)) log::warn("{}: Animator has no parameter \"{}\"; {} ignored", object().name(), name, what);
    return nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
    if (Slot* s = slot(name, Want::Boolean, "setBool")) s->flag = value;
}

bool Animator::getBool(std::string_view name) const {
    const Slot* s = slot(name, Want::Boolean, "getBool");
    return s && s->flag;
}

void Animator::setFloat(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        log::error("{}: Animator value for \"{}\" is not a number; ignored", object().name(), name);
        return;
    }
    if (Slot* s = slot(name, Want::Float, "setFloat")) {
        s->number = value;
        // The next damped set then starts from rest instead of carrying on an old movement.
        s->velocity = 0.f;
    }
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (!std::isfinite(value) || !std::isfinite(dampTime) || !std::isfinite(deltaTime)) {
        log::error("{}: Animator damped set of \"{}\" got a value that is not a number; ignored", object().name(),
                   name);
        return;
    }
    if (Slot* s = slot(name, Want::Float, "setFloat"))
        s->number = dampedStep(s->number, value, s->velocity, dampTime, deltaTime);
}

float Animator::getFloat(std::string_view name) const {
    const Slot* s = slot(name, Want::Float, "getFloat");
    return s ? s->number : 0.f;
}

void Animator::setInteger(std::string_view name, int32_t value) {
    if (Slot* s = slot(name, Want::Int, "setInteger")) s->integer = value;
}

int32_t Animator::getInteger(std::string_view name) const {
    const Slot* s = slot(name, Want::Int, "getInteger");
    return s ? s->integer : 0;
}

// On a plain bool the flag stays on until it is cleared, as enterState uses up triggers only.
void Animator::setTrigger(const std::string& name) {
    if (Slot* s = slot(name, Want::Boolean, "setTrigger")) s->flag = true;
}

void Animator::resetTrigger(const std::string& name) {
    if (Slot* s = slot(name, Want::Boolean, "resetTrigger")) s->flag = false;
}

bool Animator::hasParameter(std::string_view name) const {
    return std::any_of(declaredParameters.begin(), declaredParameters.end(),
                       [&](const AnimatorParameter& p) { return p.name == name; });
}

void Animator::addParameter(std::string name, AnimatorParameterType type) {
    // The value slot is added by the next fitValues.
    declaredParameters.push_back({std::move(name), type});
}

void Animator::resetParameters() {
    // Emptied first, because fitValues leaves slots that already exist alone. The current state
    // and its time are untouched.
    values_.clear();
    fitValues();
}

const std::string& Animator::currentState() const {
    static const std::string none;
    // The range check covers a list that has become shorter since current_ was set.
    return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[static_cast<size_t>(current_)].name
                                                                       : none;
}

void Animator::onCreate() {
    resetParameters();
}

// List order is priority. Returns -1 when no condition is on and no state lacks one.
int Animator::chooseState() {
    int fallback = -1;
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& st = states[i];
        // Tested at the state's own place in the list, so a held state 2 yields to state 0 turning
        // on but not to state 3. A looping state is held without end.
        if (heldByTrigger_ && static_cast<int>(i) == current_ && (st.loop || stateTime_ < st.length)) return current_;
        if (st.condition.empty()) {
            // Only remembered: a later state whose condition is on still wins over it.
            if (fallback < 0) fallback = static_cast<int>(i);
            continue;
        }
        if (const Slot* s = slot(st.condition, Want::Boolean, "state condition"); s && s->flag)
            return static_cast<int>(i);
    }
    return fallback;
}

void Animator::enterState(int index) {
    current_ = index;
    heldByTrigger_ = false;
    stateTime_ = 0.0;
    if (index < 0) return;
    const AnimatorState& st = states[static_cast<size_t>(index)];
    // Backward play begins at the end; two negative speeds multiply to forward play.
    if (speed * st.speed < 0.f && std::isfinite(st.length)) stateTime_ = st.length;
    for (size_t i = 0; i < declaredParameters.size(); ++i)
        if (declaredParameters[i].name == st.condition &&
            declaredParameters[i].type == AnimatorParameterType::Trigger) {
            fitValues();
            // Without this the flag would select the state again after it had played out.
            // heldByTrigger_ keeps it selected in the meantime.
            values_[i].flag = false;  // used up
            heldByTrigger_ = true;
        }
}

void Animator::onFrame() {
    if (states.empty()) return;
    const int next = chooseState();
    const bool entered = next != current_;
    if (entered) enterState(next);
    if (current_ < 0) return;
    const AnimatorState& st = states[static_cast<size_t>(current_)];
    float rate = speed * st.speed;
    if (!std::isfinite(rate)) {
        if (firstReport("#speed:" + st.name))
            log::error("{}: Animator speed of state \"{}\" is not a number; it stands still", object().name(), st.name);
        rate = 0.f;
    }
    double length = st.length;
    // Checked before the clamp below, which needs an upper bound of at least 0.
    if (!std::isfinite(length) || length < 0.0) {
        if (firstReport("#length:" + st.name))
            log::error("{}: Animator.states length of \"{}\" is not a length; taken as 0", object().name(), st.name);
        length = 0.0;
    }
    // On entry the span opens just outside the state: forward from -1e-9, backward from a length
    // of 0.5 at 0.5 + 1e-9.
    const double from = entered ? stateTime_ + (rate < 0.f ? kStartSlack : -kStartSlack) : stateTime_;
    stateTime_ += static_cast<double>(time().deltaTime()) * rate;
    // Once held at an end, the old and new times are equal and the span is empty. Looping time is
    // not wrapped and grows past the length.
    if (!st.loop) stateTime_ = std::clamp(stateTime_, 0.0, length);
    collectAnimationEvents(st.events, from, stateTime_, length, st.loop, pending_);
    if (!pending_.empty()) sendAnimationEvents(object(), pending_);
}

}  // namespace engine
