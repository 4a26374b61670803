// The one call that makes the game's behaviour types known to the engine's registry.
#pragma once
#include "engine/scene/registry.h"

namespace game {

/// Registers every game behaviour, record and enum type; calling it again changes nothing.
void registerGameTypes(engine::Registry& registry);

// One per subsystem, each in its folder as register_<subsystem>_types.cpp.
void registerProgressTypes(engine::Registry& registry);
void registerLevelTypes(engine::Registry& registry);
void registerPlayerTypes(engine::Registry& registry);
void registerTargetTypes(engine::Registry& registry);
void registerFrontendTypes(engine::Registry& registry);
void registerAdsTypes(engine::Registry& registry);
void registerEnvironmentTypes(engine::Registry& registry);

}  // namespace game
