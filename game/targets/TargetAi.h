// TargetAi — a human figure's animation state: every state switches all animator parameters off and one bool on.
// A scare plays for 7 s and then returns to what the figure was doing; a walk can be started after a delay.
#pragma once
#include <cstdint>

#include "engine/scene/behaviour.h"

namespace game {

class TargetAi : public engine::Behaviour {
public:
    /// The figure's states; the numbers are stored in scenes.
    enum class State : int32_t {
        SIT = 0,
        IDLE = 1,
        WALK = 2,
        RUN = 3,
        WAIT = 4,
        DEATH = 5,
        STAND = 6,
        WARM = 7,
        SLEEPING = 8,
        LEAN = 9,
        SITIDLE = 10,
        SCARE = 11,
    };

    // Scene data
    State state = State::SIT;  // the state the figure begins in, then the current one
    bool headshot = false;     // the death animation: "HeadShot", else "BodyShot"

    /// Enters the state held in `state`; a value outside the list does nothing.
    void StateChange();
    /// Sits down.
    void Sit();
    /// Stands idle.
    void Idle();
    /// Walks.
    void Walk();
    /// Runs.
    void Run();
    /// Waits.
    void Wait();
    /// Stands.
    void Stand();
    /// Warms itself at a fire.
    void Warm();
    /// Sleeps.
    void Sleep();
    /// Leans.
    void Lean();
    /// Sits idle.
    void SitIdle();
    /// Shows the death animation; `state` stays as it is.
    void Death();
    /// Plays the scared animation and returns to the remembered state 7 s later.
    void Scared();
    /// Switches every bool parameter of the animator off.
    void TurnOffAll();
    /// Starts walking after WAITTIME seconds.
    void setaninew(float waitTime);
    /// After WAITTIME seconds, re-enters the state remembered when the scare began.
    engine::Routine ResetState(float waitTime);
    /// After WAITTIME seconds, starts walking.
    engine::Routine startanimagain(float waitTime);
    /// An animation event hook that does nothing.
    void WaitKill();

    /// The state remembered by the first of a run of scares.
    State rememberedState() const { return tempState; }

    static void describe(engine::TypeBuilder<TargetAi>& type);

private:
    void onStart() override;

    void enter(State s, const char* parameter);
    void setBool(const char* parameter, bool on);

    // Held as a behaviour: Ref<Animator> does not compile while Animator's private slot() hides Object::slot().
    engine::Ref<engine::Behaviour> anim;
    State tempState = State::SIT;
};

}  // namespace game
