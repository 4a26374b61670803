/*
 * Adds movementVector times the frame time each frame, so the distance covered per second ignores
 * the frame rate.
 */
#include "game/targets/Movement.h"

#include "engine/scene/engine.h"

namespace game {

void Movement::describe(engine::TypeBuilder<Movement>& type) {
    type.field("movementVector", &Movement::movementVector);
}

void Movement::onFrame() {
    transform().translate(movementVector * time().deltaTime(), engine::Space::World);
}

}  // namespace game
