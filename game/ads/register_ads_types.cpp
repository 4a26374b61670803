/*
 * Adds the advert behaviours to the registry it is given, under the names that lookups by type
 * name use.
 */
#include "game/ads/AdCalls.h"
#include "game/ads/AdMediator.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/Analytics.h"
#include "game/register_game_types.h"

namespace game {

void registerAdsTypes(engine::Registry& registry) {
    registry.add<AdMediator>("AdMediator");
    registry.add<AdCalls>("AdCalls");
    registry.add<Analytics>("Analytics");
    registry.add<AdOverlay>("AdOverlay");
}

}  // namespace game
