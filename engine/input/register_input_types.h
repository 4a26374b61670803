// Registration of the input module's types with the registry.
#pragma once
#include "engine/scene/registry.h"

namespace engine {

/// Registers the input module's types (the input layer is a service, so there is nothing yet); idempotent.
void registerInputTypes(Registry& registry);

}  // namespace engine
