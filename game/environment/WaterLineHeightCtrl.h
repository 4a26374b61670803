// WaterLineHeightCtrl — keeps the surface height of its renderer's second material (the water line) at its own
// object's height.
#pragma once
#include "engine/scene/behaviour.h"

namespace game {

class WaterLineHeightCtrl : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<WaterLineHeightCtrl>& type);

private:
    void onFrame() override;
};

}  // namespace game
