// Registration of the SDK module's types with the registry.
#pragma once
#include "engine/scene/registry.h"

namespace engine {

/// Registers the SDK enums and the ad network settings records, so scene data and method calls can name them;
/// idempotent. The networks themselves are services found through the engine, not components.
void registerSdkTypes(Registry& registry);

}  // namespace engine
