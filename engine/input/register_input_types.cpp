#include "engine/input/register_input_types.h"

namespace engine {

// The input layer is a service found through the engine, not a component: scene data never names it.
void registerInputTypes(Registry&) {}

}  // namespace engine
