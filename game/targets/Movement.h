// Movement — moves its object at a constant velocity in world axes.
#pragma once
#include "engine/scene/behaviour.h"

namespace game {

class Movement : public engine::Behaviour {
public:
    // Scene data
    engine::Vec3 movementVector;  // units per second

    static void describe(engine::TypeBuilder<Movement>& type);

private:
    void onFrame() override;
};

}  // namespace game
