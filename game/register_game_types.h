// The one call that makes the game's behaviour types known to the engine's registry.
#pragma once
#include "engine/scene/registry.h"

namespace game {

/// Registers every game behaviour, record and enum type; calling it again changes nothing.
void registerGameTypes(engine::Registry& registry);

}  // namespace game
