/*
 * Each activation hook runs its own list of scene-set calls, passing this behaviour and the list's
 * name along with it.
 */
#include "game/environment/EnableDisableHelper.h"

namespace game {

void EnableDisableHelper::describe(engine::TypeBuilder<EnableDisableHelper>& type) {
    type.field("OnEnabler", &EnableDisableHelper::OnEnabler).field("OnDisabler", &EnableDisableHelper::OnDisabler);
}

void EnableDisableHelper::onEnable() {
    engine::invokeUiCalls(OnEnabler, *this, "OnEnabler");
}

void EnableDisableHelper::onDisable() {
    engine::invokeUiCalls(OnDisabler, *this, "OnDisabler");
}

}  // namespace game
