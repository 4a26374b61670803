/*
 * Passes one registry through the registration function of each subsystem, from progress to
 * environment, one after another.
 */
#include "game/register_game_types.h"

namespace game {

void registerGameTypes(engine::Registry& registry) {
    registerProgressTypes(registry);
    registerLevelTypes(registry);
    registerPlayerTypes(registry);
    registerTargetTypes(registry);
    registerFrontendTypes(registry);
    registerAdsTypes(registry);
    registerEnvironmentTypes(registry);
}

}  // namespace game
