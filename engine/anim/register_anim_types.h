// Registration of the animation module's types with the registry.
#pragma once
#include "engine/scene/registry.h"

namespace engine {

/// Registers ClipPlayer and Animator with their records and enums; idempotent.
void registerAnimTypes(Registry& registry);

}  // namespace engine
