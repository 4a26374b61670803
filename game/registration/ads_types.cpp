/*
 * Defines the ads step of registration, which adds no types.
 */
#include "game/register_game_types.h"

namespace game {

void registerAdsTypes(engine::Registry&) {}

}  // namespace game
