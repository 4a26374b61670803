// Registration of the input module's types with the registry.
#pragma once
#include "engine/scene/registry.h"

namespace engine {

/// Registers the input module's types (the on-screen touch controls); idempotent.
void registerInputTypes(Registry& registry);

}  // namespace engine
