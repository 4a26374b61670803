/*
 * Counts reports from 0 and schedules its object's removal once the count reaches totalObjects.
 */
#include "game/player/destroyer.h"

#include "engine/scene/engine.h"

namespace game {

void destroyer::describe(engine::TypeBuilder<destroyer>& type) {
    type.field("counter", &destroyer::counter)
        .field("totalObjects", &destroyer::totalObjects)
        .method("counterCalculate", &destroyer::counterCalculate);
}

void destroyer::onStart() {
    counter = 0;
}

void destroyer::counterCalculate() {
    // Held at the maximum, since one more increment would overflow a signed int.
    if (counter < INT32_MAX) ++counter;
    if (counter >= totalObjects) engine().destroy(object(), 3.f);
}

}  // namespace game
