/*
 * Moves its object forward every frame and, on a contact outside the see-through layer, puts an
 * explosion in its place and removes it.
 */
#include "game/player/TransformForward.h"

#include "engine/core/log.h"
#include "engine/physics/contact.h"
#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/layers.h"

namespace game {

void TransformForward::describe(engine::TypeBuilder<TransformForward>& type) {
    type.field("speed", &TransformForward::speed)
        .field("explosion", &TransformForward::explosion)
        .field("layerMask", &TransformForward::layerMask);
}

void TransformForward::onCreate() {
    // Unparented first, so that later moves of the parent do not carry the rocket along.
    object().setParent(nullptr, true);
}

// The step grows with the application's running time, not the frame time: the game always flew them so.
void TransformForward::onFrame() {
    // With speed 0.01 a frame's step is 0.6 units at 60 s of running time and 1.2 units at 120 s.
    const auto runningFor = static_cast<float>(time().realtimeSinceStartup());
    transform().setPosition(transform().position() + transform().forward() * runningFor * speed);
}

void TransformForward::onContact(const engine::Contact& contact) {
    if (contact.otherLayer == layers::kSeeThrough) return;
    engine::log::debug("{}: hit layer {} {}", checked::who(*this), contact.otherLayer,
                       contact.other ? contact.other->name() : std::string("(gone)"));
    // An unset explosion skips only the effect; the rocket is destroyed either way.
    if (engine::SceneObject* blast = checked::live(explosion, *this))
        engine().instantiate(*blast, transform().position(), engine::Quat{});
    engine().destroy(object());
}

}  // namespace game
