/*
 * Recomputes the position each frame from the stored start position and a running sine phase, so
 * rounding errors do not pile up.
 */
#include "game/targets/ObjUpDown.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/scene/engine.h"

namespace game {

void ObjUpDown::describe(engine::TypeBuilder<ObjUpDown>& type) {
    type.field("defPos", &ObjUpDown::defPos).field("timer", &ObjUpDown::timer);
}

void ObjUpDown::onStart() {
    defPos = transform().position();
    timer = engine::random().value() * 10.f;
}

void ObjUpDown::onFrame() {
    timer += time().deltaTime();
    // Written as an absolute position, so a move made elsewhere is overwritten here.
    transform().setPosition(defPos + engine::Vec3::up() * std::sin(timer));
}

}  // namespace game
