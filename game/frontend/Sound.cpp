#include "game/frontend/Sound.h"

#include "engine/scene/engine.h"
#include "game/frontend/frontend_checks.h"

namespace game {

void Sound::describe(engine::TypeBuilder<Sound>&) {}

void Sound::onStart() {
    engine().dontDestroyOnLoad(object());
}

namespace frontend {

void ensureMenuMusic(const engine::Behaviour& owner, const engine::Ref<engine::SceneObject>& templ,
                     std::string_view field) {
    if (owner.engine().findWithTag("sound")) return;
    engine::SceneObject* source = live(templ, owner, field);
    if (!source) return;
    // A template kept in the scene itself waits inactive; its copy is meant to play.
    if (engine::SceneObject* copy = owner.engine().instantiate(*source)) copy->setActive(true);
}

}  // namespace frontend
}  // namespace game
