/*
 * Switches two lists of objects off and on in one call that a button's binding can make by name.
 */
#include "engine/ui/show_hide.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace engine {

void ShowHide::describe(TypeBuilder<ShowHide>& type) {
    type.field("show", &ShowHide::show).field("hide", &ShowHide::hide).method("Apply", &ShowHide::Apply);
}

// Hiding runs first, so an object in both lists ends up shown; an empty entry doesn't stop the
// rest.
void ShowHide::Apply() {
    auto set = [this](const std::vector<Ref<SceneObject>>& list, const char* field, bool on) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (SceneObject* o = list[i].get())
                o->setActive(on);
            else
                log::error("{}: ShowHide.{}[{}] names no object", object().path(), field, i);
        }
    };
    set(hide, "hide", false);
    set(show, "show", true);
}

}  // namespace engine
