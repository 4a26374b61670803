// The level behaviours use the engine's checked access to scene data.
#pragma once
#include "engine/scene/checked.h"

namespace game::level {

using namespace engine::checked;  // at, live, liveAt, report…, who

}  // namespace game::level
