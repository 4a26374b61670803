// rotate — spins its object about its own axes at a constant rate.
#pragma once
#include "engine/scene/behaviour.h"

namespace game {

class rotate : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<rotate>& type);

private:
    void onFrame() override;

    engine::Vec3 rotVec;  // degrees per second about x, y and z
};

}  // namespace game
