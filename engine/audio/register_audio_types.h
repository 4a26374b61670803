// Registration of the audio module's types with the registry.
#pragma once
#include "engine/scene/registry.h"

namespace engine {

/// Registers AudioSource; idempotent.
void registerAudioTypes(Registry& registry);

}  // namespace engine
