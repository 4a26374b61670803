// SkipCutscene — the cut-scene's skip button: straight to the scene "GamePlay".
#pragma once
#include "engine/scene/behaviour.h"

namespace game {

class SkipCutscene : public engine::Behaviour {
public:
    /// Loads the scene "GamePlay" by name.
    void Skip();

    static void describe(engine::TypeBuilder<SkipCutscene>& type);
};

}  // namespace game
