/*
 * Defines the level step of registration, which adds no types.
 */
#include "game/register_game_types.h"

namespace game {

void registerLevelTypes(engine::Registry&) {}

}  // namespace game
