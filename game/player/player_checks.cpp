/*
 * Switches an object on or off through its handle; an empty handle changes nothing.
 */
#include "game/player/player_checks.h"

#include "engine/scene/scene_object.h"

namespace game::player {

void setShown(const engine::Ref<engine::SceneObject>& ref, bool on, const engine::Behaviour& owner,
              std::string_view field) {
    if (engine::SceneObject* o = live(ref, owner, field)) o->setActive(on);
}

}  // namespace game::player
