/*
 * Defines the player step of registration, which adds no types.
 */
#include "game/register_game_types.h"

namespace game {

void registerPlayerTypes(engine::Registry&) {}

}  // namespace game
