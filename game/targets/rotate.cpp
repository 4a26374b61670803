/*
 * Scales rotVec by the frame time: 90 degrees per second turns 1.5 degrees in a 1/60 s frame.
 */
#include "game/targets/rotate.h"

#include "engine/scene/engine.h"

namespace game {

void rotate::describe(engine::TypeBuilder<rotate>& type) {
    type.field("rotVec", &rotate::rotVec);
}

void rotate::onFrame() {
    transform().rotate(rotVec * time().deltaTime(), engine::Space::Self);
}

}  // namespace game
