/*
 * Exposes the direction flag that TankAi::onStart reads from the path root.
 */
#include "game/targets/PathDefiner.h"

namespace game {

void PathDefiner::describe(engine::TypeBuilder<PathDefiner>& type) {
    type.field("reversed", &PathDefiner::reversed);
}

}  // namespace game
