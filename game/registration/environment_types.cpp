/*
 * Defines the environment step of registration, which adds no types.
 */
#include "game/register_game_types.h"

namespace game {

void registerEnvironmentTypes(engine::Registry&) {}

}  // namespace game
