#include "game/frontend/Sound.h"

#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void Sound::describe(engine::TypeBuilder<Sound>&) {}

void Sound::onStart() {
    engine().dontDestroyOnLoad(object());
}

namespace frontend {

void ensureMenuMusic(const engine::Behaviour& owner, const engine::Ref<engine::SceneObject>& templ) {
    if (owner.engine().findWithTag("sound")) return;
    engine::SceneObject* source = checked::live(templ, owner);
    if (!source) return;
    // A template kept in the scene itself waits inactive; its copy is meant to play.
    if (engine::SceneObject* copy = owner.engine().instantiate(*source)) copy->setActive(true);
}

}  // namespace frontend
}  // namespace game
