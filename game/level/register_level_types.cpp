/*
 * Enters the level behaviours in the given registry under fixed strings, which name lookups match;
 * LevelStats goes in as a record because it is no behaviour itself.
 */
#include "game/level/GamePlay.h"
#include "game/level/HudFeedback.h"
#include "game/level/ReviveFunction.h"
#include "game/level/ReviveTimer.h"
#include "game/level/Spawner.h"
#include "game/register_game_types.h"

namespace game {

void registerLevelTypes(engine::Registry& registry) {
    registry.record<GamePlay::LevelStats>("GamePlay.LevelStats");
    registry.add<GamePlay>("GamePlay");
    registry.add<Spawner>("Spawner");
    registry.add<ReviveFunction>("ReviveFunction");
    registry.add<ReviveTimer>("ReviveTimer");
    registry.add<HudFeedback>("HudFeedback");
}

}  // namespace game
