// PathDefiner — marks a waypoint path root; tanks drive a reversed path from its last waypoint to its first.
#pragma once
#include "engine/scene/behaviour.h"

namespace game {

class PathDefiner : public engine::Behaviour {
public:
    // Scene data
    bool reversed = false;

    static void describe(engine::TypeBuilder<PathDefiner>& type);
};

}  // namespace game
