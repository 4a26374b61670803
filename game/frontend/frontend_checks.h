// Checked access to the scene data of the front-end screens: an index outside a list, an empty handle or a
// missing service is logged as an error naming the behaviour and the field, and the caller skips the step.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/checked.h"
#include "engine/scene/engine.h"

namespace engine {
class Text;
}

namespace game::frontend {

using namespace engine::checked;  // at, live, liveAt, report…, who

/// Shows or hides the object in FIELD of OWNER; an empty handle is logged and skipped.
void setShown(const engine::Ref<engine::SceneObject>& object, bool on, const engine::Behaviour& owner,
              std::string_view field);
/// Shows or hides entry INDEX of the list FIELD of OWNER; a missing entry is logged and skipped.
void setShownAt(const std::vector<engine::Ref<engine::SceneObject>>& list, int64_t index, bool on,
                const engine::Behaviour& owner, std::string_view field);
/// Lets the label in FIELD of OWNER show TEXT; an empty handle is logged and skipped.
void setLabel(const engine::Ref<engine::Text>& label, std::string text, const engine::Behaviour& owner,
              std::string_view field);

/// The engine's service T (called NAME in the log), or null after an error naming OWNER and WHAT needed it.
template <typename T>
T* serviceFor(const engine::Behaviour& owner, std::string_view name, std::string_view what) {
    T* s = owner.engine().template service<T>();
    if (!s) engine::log::error("{}: no {} service; {} skipped", who(owner), name, what);
    return s;
}

/// V limited to the 32-bit range: stored cash must never wrap round into a debt or a fortune.
int32_t clampToInt32(int64_t v);

}  // namespace game::frontend
