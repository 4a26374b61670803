// LevelBar — a completion bar that fills by a tenth per level won, with its percentage and the current mode.
#pragma once
#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class LevelBar : public engine::Behaviour {
public:
    // Scene data
    engine::Ref<engine::Image> levelBar;  // fill amount
    engine::Ref<engine::Text> levelCurrent;
    engine::Ref<engine::Text> currentMode;

    static void describe(engine::TypeBuilder<LevelBar>& type);

private:
    void onEnable() override;
};

}  // namespace game
