/*
 * Defines the frontend step of registration, which adds no types.
 */
#include "game/register_game_types.h"

namespace game {

void registerFrontendTypes(engine::Registry&) {}

}  // namespace game
