// The level behaviours use the engine's checked access to scene data.
#pragma once
#include "engine/scene/checked.h"

namespace game::level {

using engine::at;
using engine::live;
using engine::liveAt;
using engine::reportEmpty;
using engine::reportOutside;
using engine::who;

}  // namespace game::level
