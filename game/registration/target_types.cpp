/*
 * Defines the target step of registration, which adds no types.
 */
#include "game/register_game_types.h"

namespace game {

void registerTargetTypes(engine::Registry&) {}

}  // namespace game
