// ObjectSpawner — a marker kept by older scenes; it does nothing in play.
#pragma once
#include "engine/scene/behaviour.h"

namespace game {

class ObjectSpawner : public engine::Behaviour {};

}  // namespace game
