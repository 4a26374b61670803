// ObjectSpawner — a scene marker with no behaviour of its own.
#pragma once
#include "engine/scene/behaviour.h"

namespace game {

class ObjectSpawner : public engine::Behaviour {};

}  // namespace game
