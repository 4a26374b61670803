#include "engine/input/register_input_types.h"

#include "engine/input/touch_control.h"

namespace engine {

// The input layer itself is a service found through the engine; scene data names only the on-screen controls.
void registerInputTypes(Registry& registry) {
    registry.add<TouchControl>("TouchControl");
}

}  // namespace engine
