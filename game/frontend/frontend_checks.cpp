/*
 * Resolves a handle or list entry through the checked lookups and acts only when an object comes
 * back, so callers need no null test of their own; it also narrows 64-bit sums to 32 bits.
 */
#include "game/frontend/frontend_checks.h"

#include <algorithm>
#include <limits>

#include "engine/ui/text.h"

namespace game::frontend {

void setShown(const engine::Ref<engine::SceneObject>& object, bool on, const engine::Behaviour& owner,
              std::string_view field) {
    if (engine::SceneObject* o = live(object, owner, field)) o->setActive(on);
}

void setShownAt(const std::vector<engine::Ref<engine::SceneObject>>& list, int64_t index, bool on,
                const engine::Behaviour& owner, std::string_view field) {
    if (engine::SceneObject* o = liveAt(list, index, owner, field)) o->setActive(on);
}

void setLabel(const engine::Ref<engine::Text>& label, std::string text, const engine::Behaviour& owner,
              std::string_view field) {
    if (engine::Text* t = live(label, owner, field)) t->setText(std::move(text));
}

// The limit is applied in 64 bits before the cast, so 2147483700 becomes 2147483647.
int32_t clampToInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace game::frontend
