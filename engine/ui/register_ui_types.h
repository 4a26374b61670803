// Registration of the user-interface types with the registry.
#pragma once
#include "engine/scene/registry.h"

namespace engine {

/// Registers UiRect, Text, Image, RawImage, Slider, Button, the UiCall record and their enums; idempotent.
void registerUiTypes(Registry& registry);

}  // namespace engine
