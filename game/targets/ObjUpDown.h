// ObjUpDown — bobs its object up and down by one unit around where it began, with a random phase so that
// neighbours move out of step.
#pragma once
#include "engine/scene/behaviour.h"

namespace game {

class ObjUpDown : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<ObjUpDown>& type);

private:
    void onStart() override;
    void onFrame() override;

    engine::Vec3 defPos;  // rest position
    float timer = 0.f;    // phase, seconds
};

}  // namespace game
