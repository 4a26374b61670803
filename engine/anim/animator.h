// The state-machine animator: named parameters (bool, float, int, trigger) that game code sets and reads,
// and an optional list of states that play timed clips with events. Each frame the first state in the list
// whose parameter is on plays, else the first state without one; a trigger is used up by entering its state,
// which then counts as on until it has played to its end. A disabled animator keeps its values but its
// states stand still.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip_info.h"
#include "engine/scene/behaviour.h"

namespace engine {

enum class AnimatorParameterType : int32_t { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;  // also a trigger's starting state
    float defaultFloat = 0.f;
    int32_t defaultInt = 0;

    static void describe(TypeBuilder<AnimatorParameter>& type);
};

struct AnimatorState {
    std::string name;
    std::string condition;  // the bool or trigger parameter that selects this state; empty: a default state
    float length = 1.f;     // seconds at speed 1
    float speed = 1.f;
    bool loop = true;                         // a state that does not loop holds at its end
    pool::Vector<AnimationEventInfo> events;  // pooled, as every copy of an animated template copies them

    static void describe(TypeBuilder<AnimatorState>& type);
};

// The formula: with ω = 2 ÷ smoothTime, x = ω·Δt, e = 1 ÷ (1 + x + 0.48x² + 0.235x³) (a close fit of exp(−x)),
// c = current − target and k = (velocity + ω·c)·Δt, velocity becomes (velocity − ω·k)·e and the value
// target + (c + k)·e: the exact step of the critically damped spring x'' = −ω²(x − target) − 2ωx' with exp(−x)
// replaced by e. A step that would pass the target stops on it, with velocity 0.
/// One critically damped step of CURRENT towards TARGET over DELTATIME (VELOCITY carries the rate between steps);
/// a SMOOTHTIME of 0 or less gives TARGET at once, a DELTATIME of 0 or less changes nothing.
float dampedStep(float current, float target, float& velocity, float smoothTime, float deltaTime);

class Animator : public Behaviour {
public:
    // Scene data
    std::vector<AnimatorParameter> declaredParameters;  // registered as "parameters", in declaration order
    pool::Vector<AnimatorState> states;
    float speed = 1.f;  // playback rate of the states

    /// Sets bool (or trigger) parameter NAME. An unknown name or a parameter of another type is warned about
    /// once per name and sets nothing; the same holds for every setter and getter below.
    void setBool(std::string_view name, bool value);
    /// Bool (or trigger) parameter NAME (false when it cannot be read).
    bool getBool(std::string_view name) const;
    /// Sets float parameter NAME at once (its damping velocity goes back to 0).
    void setFloat(std::string_view name, float value);
    /// Moves float parameter NAME one damped step towards VALUE (see dampedStep), keeping its velocity between
    /// calls; a DAMPTIME of 0 sets it at once.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    /// Float parameter NAME (0 when it cannot be read).
    float getFloat(std::string_view name) const;
    /// Sets int parameter NAME.
    void setInteger(std::string_view name, int32_t value);
    /// Int parameter NAME (0 when it cannot be read).
    int32_t getInteger(std::string_view name) const;
    /// Sets trigger (or bool) parameter NAME; a state it selects uses it up.
    void setTrigger(const std::string& name);
    /// Clears trigger (or bool) parameter NAME.
    void resetTrigger(const std::string& name);
    /// The parameters in declaration order (name, type, defaults).
    const std::vector<AnimatorParameter>& parameters() const { return declaredParameters; }
    /// True when a parameter is named NAME (never warns).
    bool hasParameter(std::string_view name) const;
    /// Appends a parameter at its default (code-built scenes and tests).
    void addParameter(std::string name, AnimatorParameterType type);
    /// Every parameter back to its default.
    void resetParameters();

    /// Name of the state playing (empty when there are no states).
    const std::string& currentState() const;
    /// Seconds into the current state.
    float stateTime() const { return static_cast<float>(stateTime_); }

    static void describe(TypeBuilder<Animator>& type);

protected:
    void onCreate() override;
    void onFrame() override;

private:
    enum class Want { Boolean, Float, Int };
    struct Slot {
        float number = 0.f;
        float velocity = 0.f;  // damped setFloat's rate of change
        int32_t integer = 0;
        bool flag = false;
    };

    Slot* slot(std::string_view name, Want want, const char* what) const;
    void fitValues() const;
    int chooseState();
    void enterState(int index);
    bool firstReport(std::string_view key) const;

    mutable std::vector<Slot> values_;  // parallel to declaredParameters; grows with it when read
    mutable std::vector<std::string> warned_;
    pool::Vector<PendingAnimationEvent> pending_;
    int current_ = -1;
    double stateTime_ = 0.0;
    bool heldByTrigger_ = false;  // the current state was entered by a trigger and plays to its end
};

}  // namespace engine
