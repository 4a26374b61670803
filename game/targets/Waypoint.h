// Waypoint — a point of a tank's path: visible while a scene is edited, hidden in play.
#pragma once
#include "engine/scene/behaviour.h"

namespace game {

class Waypoint : public engine::Behaviour {
public:
private:
    void onStart() override;
};

}  // namespace game
