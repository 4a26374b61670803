#include "game/register_game_types.h"

#include "game/progress/GameManager.h"

namespace game {

void registerGameTypes(engine::Registry& registry) {
    registry.add<GameManager>("GameManager");
}

}  // namespace game
