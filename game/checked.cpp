/*
 * Each helper resolves its input first and acts only on a usable result, so callers need no null
 * or range tests of their own. The owner goes along so that a fault can be logged against it.
 */
#include "game/checked.h"

#include "engine/ui/text.h"

namespace game::checked {

void setShown(const engine::Ref<engine::SceneObject>& object, bool on, const engine::Behaviour& owner) {
    if (engine::SceneObject* o = live(object, owner)) o->setActive(on);
}

void setShownAt(const std::vector<engine::Ref<engine::SceneObject>>& list, int64_t index, bool on,
                const engine::Behaviour& owner) {
    if (engine::SceneObject* o = liveAt(list, index, owner)) o->setActive(on);
}

// Into the label's own string, which keeps its room: a label that keeps changing stops allocating.
void setLabel(const engine::Ref<engine::Text>& label, std::string_view text, const engine::Behaviour& owner) {
    if (engine::Text* t = live(label, owner)) t->text.assign(text);
}

bool filled(const std::string& id, const engine::Behaviour& owner) {
    if (!id.empty()) return true;
    // The lookup goes by the string's address, not its text, so a copy of the field would not be
    // recognised.
    const std::string_view field = fieldName(owner, &id);
    if (firstReport(owner, field)) engine::log::error("{}: {} is empty; step skipped", who(owner), field);
    return false;
}

}  // namespace game::checked
