/*
 * Each frame drains the ring, writes the label and lowers the remaining time, then deactivates the
 * parent once that time reaches zero or less.
 */
#include "game/level/ReviveTimer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/checked.h"

namespace game {

void ReviveTimer::describe(engine::TypeBuilder<ReviveTimer>& type) {
    type.field("ReviveImg", &ReviveTimer::ReviveImg)
        .field("Timer", &ReviveTimer::Timer)
        .field("time", &ReviveTimer::time);
}

void ReviveTimer::onFrame() {
    // Qualified because the field time hides the inherited time().
    const float dt = engine::Behaviour::time().deltaTime();
    // At 0.2 per second a full ring empties in 5 s, matching the default time; another starting
    // time needs another rate.
    if (engine::Image* ring = checked::live(ReviveImg, *this)) ring->setFillAmount(ring->fillAmount() - 0.2f * dt);
    // The label shows the seconds before this frame's step, so 5 shows for exactly one frame.
    if (engine::Text* label = checked::live(Timer, *this)) {
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", std::floor(static_cast<double>(time)) + 0.0);  // no "-0"
        label->text = whole;
    }
    time -= dt;
    if (time > 0.f) return;
    if (engine::SceneObject* offer = object().parent()) {
        offer->setActive(false);
    } else if (checked::firstReport(*this, "parent")) {
        // Without a parent this branch is reached again on later frames, so firstReport guards the
        // log.
        engine::log::error("{}: no parent offer to close", checked::who(*this));
    }
}

}  // namespace game
