// The game's checked access to scene data: the engine's helpers (engine/scene/checked.h) and the few steps every
// subsystem repeats on top of them. A fault is logged once per behaviour and field, naming both, and the step is
// skipped; pass a field of the behaviour itself and the registry names it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/checked.h"
#include "engine/scene/engine.h"

namespace engine {
class Text;
}

namespace game::checked {

using namespace engine::checked;  // at, live, liveAt, report…, who, fieldName, firstReport

/// Shows or hides the object in OWNER's field OBJECT; an empty handle is logged and skipped.
void setShown(const engine::Ref<engine::SceneObject>& object, bool on, const engine::Behaviour& owner);
/// Shows or hides entry INDEX of OWNER's list field LIST; a missing entry is logged and skipped.
void setShownAt(const std::vector<engine::Ref<engine::SceneObject>>& list, int64_t index, bool on,
                const engine::Behaviour& owner);
/// Lets the label in OWNER's field LABEL show TEXT; an empty handle is logged and skipped.
void setLabel(const engine::Ref<engine::Text>& label, std::string_view text, const engine::Behaviour& owner);
/// False (logged once) when OWNER's text field ID is empty: an account or placement id the scene must set.
bool filled(const std::string& id, const engine::Behaviour& owner);

/// The engine's service T (called NAME in the log), or null after an error naming OWNER and WHAT needed it.
template <typename T>
T* serviceFor(const engine::Behaviour& owner, std::string_view name, std::string_view what) {
    T* s = owner.engine().template service<T>();
    if (!s && firstReport(owner, name)) engine::log::error("{}: no {} service; {} skipped", who(owner), name, what);
    return s;
}

}  // namespace game::checked
