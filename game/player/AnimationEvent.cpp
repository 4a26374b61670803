/*
 * Turns one animation event into a rocket release. A single shot gets its speed at once; for a
 * multiple shot Animation_Event and smallRocketRoutine start each other in turn, with value as the
 * shared index, until the small rockets run out.
 */
#include "game/player/AnimationEvent.h"

#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/player/TransformForward.h"
#include "game/player/rocket.h"

namespace game {

void AnimationEvent::describe(engine::TypeBuilder<AnimationEvent>& type) {
    type.field("rocket", &AnimationEvent::rocket_)
        .field("animator", &AnimationEvent::animator)
        .field("value", &AnimationEvent::value)
        .method("Animation_Event", &AnimationEvent::Animation_Event);
}

void AnimationEvent::onCreate() {
    rocket_ = object().getComponentInParent<rocket>();
    animator = getComponent<engine::Animator>();
    value = 0;
}

void AnimationEvent::Animation_Event() {
    if (auto* a = animator.get()) a->setEnabled(false);  // any behaviour can be disabled
    rocket* shot = checked::live(rocket_, *this);
    if (!shot) return;
    if (shot->multiple) {
        startRoutine(smallRocketRoutine());
        return;
    }
    time().setTimeScale(0.7f);
    shot->speed = 700.f;
}

// Small rocket 0 is never released here: it keeps the speed it was given at launch.
engine::Routine AnimationEvent::smallRocketRoutine() {
    co_await engine::wait(0.14f);
    ++value;
    // Fetched again because the rocket may have gone during the wait.
    rocket* shot = checked::live(rocket_, *this);
    if (!shot) co_return;
    // With three entries, 1 and 2 are released after 0.14 and 0.28 seconds; the third pass finds
    // value at 3 and speeds up the main rocket.
    if (value < std::ssize(shot->rocket1)) {
        if (engine::SceneObject* small = checked::liveAt(shot->rocket1, value, *this, "rocket1"))
            if (auto* mover = small->getComponent<TransformForward>()) mover->speed = 0.14f;
        Animation_Event();
        co_return;
    }
    time().setTimeScale(0.7f);
    shot->speed = 700.f;
}

}  // namespace game
