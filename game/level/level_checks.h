// The level behaviours use the engine's checked access to scene data.
#pragma once
#include "engine/scene/checked.h"

namespace game::level {

using engine::checked::at;
using engine::checked::live;
using engine::checked::liveAt;
using engine::checked::reportEmpty;
using engine::checked::reportOutside;
using engine::checked::who;

}  // namespace game::level
