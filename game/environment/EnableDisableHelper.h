// EnableDisableHelper — forwards its object's activation and deactivation to reactions set up in the scene.
#pragma once
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/ui_call.h"

namespace game {

class EnableDisableHelper : public engine::Behaviour {
public:
    // Scene data
    std::vector<engine::UiCall> OnEnabler;   // raised when the object becomes active
    std::vector<engine::UiCall> OnDisabler;  // raised when it becomes inactive

    static void describe(engine::TypeBuilder<EnableDisableHelper>& type);

private:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
