/*
 * Empties an image's fill in timed steps and then switches off its own object; each step is a
 * separate run of drain() that starts the next one.
 */
#include "game/player/Reload.h"

#include "game/checked.h"

namespace game {

void Reload::describe(engine::TypeBuilder<Reload>& type) {
    type.field("waitTime", &Reload::waitTime)
        .field("image", &Reload::image)
        .field("value", &Reload::value)
        .method("StartRoloading", &Reload::StartRoloading);
}

void Reload::onEnable() {
    image = getComponent<engine::Image>();
    if (engine::Image* bar = checked::live(image, *this)) bar->setFillAmount(1.f);
    startRoutine(drain());
}

void Reload::StartRoloading() {
    startRoutine(drain());
}

// One more wait after the fill reaches 0 before the bar hides.
engine::Routine Reload::drain() {
    co_await engine::wait(waitTime);
    engine::Image* bar = image.get();
    // With value 0.25 the fill goes 1, 0.75, 0.5, 0.25, 0, and the fifth wait hides the object.
    // The value must be above 0, or the steps never end.
    if (bar && bar->fillAmount() > 0.f) {
        bar->setFillAmount(bar->fillAmount() - value);
        StartRoloading();
    } else {
        object().setActive(false);
    }
}

}  // namespace game
