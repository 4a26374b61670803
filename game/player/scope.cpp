#include "game/player/scope.h"

#include "engine/core/log.h"
#include "engine/platform/progress.h"
#include "game/checked.h"

namespace game {

void scope::describe(engine::TypeBuilder<scope>& type) {
    type.field("levelActiveScope", &scope::levelActiveScope);
}

void scope::onEnable() {
    const int32_t gun = engine::progress().get("SelectedGun");
    if (gun >= 0 && static_cast<size_t>(gun) < levelActiveScope.size()) {
        // The name is made only when the line will be written: aiming turns the scope on and off all the time.
        if (engine::log::enabled(engine::log::Level::Debug))
            engine::log::debug("{}: scope flag of launcher {} is {}", checked::who(*this), gun,
                               static_cast<bool>(levelActiveScope[static_cast<size_t>(gun)]));
    } else {
        checked::reportOutside(*this, levelActiveScope, gun, levelActiveScope.size());
    }

    // Entry 4 decides, whichever launcher is chosen.
    if (levelActiveScope.size() <= 4) {
        checked::reportOutside(*this, levelActiveScope, 4, levelActiveScope.size());
        return;
    }
    if (!levelActiveScope[4]) return;
    for (engine::SceneObject* child : object().children()) child->setActive(false);
}

}  // namespace game
