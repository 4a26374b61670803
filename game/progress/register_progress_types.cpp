/*
 * Adds GameManager to the registry under the name "GameManager".
 */
#include "game/progress/GameManager.h"
#include "game/register_game_types.h"

namespace game {

void registerProgressTypes(engine::Registry& registry) {
    registry.add<GameManager>("GameManager");
}

}  // namespace game
