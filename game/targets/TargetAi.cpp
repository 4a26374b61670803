/*
 * Drives a figure's animation by keeping one bool parameter of its animator on at a time. onStart
 * finds the animator and hands over to StateChange, which maps the stored state to a method; most
 * of those go through enter, which records the state, clears the parameters and sets one. Scares
 * and delayed walks run as routines that wait, write `state` and call StateChange again. Without
 * an animator the state still changes, but nothing is shown.
 */
#include "game/targets/TargetAi.h"

#include "engine/anim/animator.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

// Scared and setaninew start their routines by the strings "ResetState" and "startanimagain",
// which match names registered here, so a rename must change both places.
void TargetAi::describe(engine::TypeBuilder<TargetAi>& type) {
    type.field("anim", &TargetAi::anim)
        .field("state", &TargetAi::state)
        .field("tempState", &TargetAi::tempState)
        .field("headshot", &TargetAi::headshot)
        .method("StateChange", &TargetAi::StateChange)
        .method("Sit", &TargetAi::Sit)
        .method("Idle", &TargetAi::Idle)
        .method("Walk", &TargetAi::Walk)
        .method("Run", &TargetAi::Run)
        .method("Wait", &TargetAi::Wait)
        .method("Death", &TargetAi::Death)
        .method("Stand", &TargetAi::Stand)
        .method("Warm", &TargetAi::Warm)
        .method("Sleep", &TargetAi::Sleep)
        .method("Lean", &TargetAi::Lean)
        .method("SitIdle", &TargetAi::SitIdle)
        .method("Scared", &TargetAi::Scared)
        .method("TurnOffAll", &TargetAi::TurnOffAll)
        .method("setaninew", &TargetAi::setaninew)
        .method("ResetState", &TargetAi::ResetState)
        .method("startanimagain", &TargetAi::startanimagain)
        .method("WaitKill", &TargetAi::WaitKill);
}

void TargetAi::onStart() {
    anim = getComponent<engine::Animator>();
    if (!anim) checked::reportMissing(*this, anim, "Animator on the figure");
    // Runs after the animator lookup, because the state methods set parameters through `anim`.
    StateChange();
}

void TargetAi::StateChange() {
    switch (state) {
        case State::SIT:
            Sit();
            break;
        case State::IDLE:
            Idle();
            break;
        case State::WALK:
            Walk();
            break;
        case State::RUN:
            Run();
            break;
        case State::WAIT:
            Wait();
            break;
        case State::DEATH:
            Death();
            break;
        case State::STAND:
            Stand();
            break;
        case State::WARM:
            Warm();
            break;
        case State::SLEEPING:
            Sleep();
            break;
        case State::LEAN:
            Lean();
            break;
        case State::SITIDLE:
            SitIdle();
            break;
        case State::SCARE:
            Scared();
            break;
    }
}

void TargetAi::Sit() {
    enter(State::SIT, "Sit");
}
void TargetAi::Idle() {
    enter(State::IDLE, "Idle");
}
void TargetAi::Walk() {
    enter(State::WALK, "Walk");
}
void TargetAi::Run() {
    enter(State::RUN, "Run");
}
void TargetAi::Wait() {
    enter(State::WAIT, "Waiting");
}
void TargetAi::Stand() {
    enter(State::STAND, "Stand");
}
void TargetAi::Warm() {
    enter(State::WARM, "WarmFire");
}
void TargetAi::Sleep() {
    enter(State::SLEEPING, "Sleeping");
}
void TargetAi::Lean() {
    enter(State::LEAN, "Lean");
}
void TargetAi::SitIdle() {
    enter(State::SITIDLE, "SitIdle");
}

// Does not go through enter: reached from StateChange, `state` is already DEATH, while a direct
// call on a walking figure leaves it at WALK. `headshot` must be set beforehand, as it is read
// here once.
void TargetAi::Death() {
    TurnOffAll();
    setBool(headshot ? "HeadShot" : "BodyShot", true);
}

void TargetAi::Scared() {
    // A second scare keeps what the first one remembered.
    if (state != State::SCARE) tempState = state;
    // Set after the old state is saved; the other order would make tempState SCARE, and ResetState
    // would then return to the scare.
    state = State::SCARE;
    TurnOffAll();
    setBool("Scared", true);
    startRoutine("ResetState", 7.f);
}

void TargetAi::TurnOffAll() {
    auto* animator = dynamic_cast<engine::Animator*>(anim.get());
    if (!animator) return;
    // Clears triggers as well as bools, so a pending trigger can't compete with the bool set next;
    // number parameters keep their values.
    for (const engine::AnimatorParameter& p : animator->parameters())
        if (p.type == engine::AnimatorParameterType::Bool || p.type == engine::AnimatorParameterType::Trigger)
            animator->setBool(p.name, false);
}

void TargetAi::setaninew(float waitTime) {
    startRoutine("startanimagain", waitTime);
}

engine::Routine TargetAi::ResetState(float waitTime) {
    co_await engine::wait(waitTime);
    TurnOffAll();
    // StateChange reads `state`, so the remembered value must be in place first: a figure scared
    // while in SIT gets SIT back, then "Sit" on.
    state = tempState;
    StateChange();
}

engine::Routine TargetAi::startanimagain(float waitTime) {
    co_await engine::wait(waitTime);
    state = State::WALK;
    StateChange();
}

void TargetAi::WaitKill() {}

void TargetAi::enter(State s, const char* parameter) {
    state = s;
    // Clearing has to come before setBool, or the new parameter would be switched off too.
    TurnOffAll();
    setBool(parameter, true);
}

void TargetAi::setBool(const char* parameter, bool on) {
    if (auto* animator = dynamic_cast<engine::Animator*>(anim.get())) animator->setBool(parameter, on);
}

}  // namespace game
