/*
 * Disables the object's renderer on start; a point without a renderer is left as it is.
 */
#include "game/targets/Waypoint.h"

#include "engine/render/renderer.h"

namespace game {

void Waypoint::onStart() {
    if (auto* renderer = getComponent<engine::Renderer>()) renderer->setEnabled(false);
}

}  // namespace game
