// Checked access to the scene data of the player behaviours, through the engine's helpers. Frame steps check the
// same data every frame, so each behaviour reports each field once, not sixty times a second.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/checked.h"

namespace game::player {

using engine::checked::firstReport;
using engine::checked::who;

/// Logs (once per field) that FIELD[INDEX] lies outside a list of SIZE entries on OWNER.
inline void reportOutside(const engine::Behaviour& owner, std::string_view field, int64_t index, size_t size) {
    engine::checked::reportOutside(owner, field, index, size, engine::checked::Report::once);
}
/// Logs (once per field) that FIELD on OWNER names nothing.
inline void reportEmpty(const engine::Behaviour& owner, std::string_view field) {
    engine::checked::reportEmpty(owner, field, engine::checked::Report::once);
}
/// Logs (once per field) that FIELD[INDEX] on OWNER names nothing.
inline void reportEmpty(const engine::Behaviour& owner, std::string_view field, int64_t index) {
    engine::checked::reportEmpty(owner, field, index, engine::checked::Report::once);
}
/// Logs (once per field) that OWNER lacks what FIELD needs: WHAT says which component is missing.
inline void reportMissing(const engine::Behaviour& owner, std::string_view field, std::string_view what) {
    engine::checked::reportMissing(owner, field, what, engine::checked::Report::once);
}

/// Entry INDEX of LIST, or null (logged once) when the list has none.
template <typename T>
const T* at(const std::vector<T>& list, int64_t index, const engine::Behaviour& owner, std::string_view field) {
    return engine::checked::at(list, index, owner, field, engine::checked::Report::once);
}
template <typename T>
T* at(std::vector<T>& list, int64_t index, const engine::Behaviour& owner, std::string_view field) {
    return engine::checked::at(list, index, owner, field, engine::checked::Report::once);
}

/// The target of REF, or null (logged once) when it names nothing.
template <typename T>
T* live(const engine::Ref<T>& ref, const engine::Behaviour& owner, std::string_view field) {
    return engine::checked::live(ref, owner, field, engine::checked::Report::once);
}

/// The target of entry INDEX of LIST, or null (logged once) when there is no entry or it names nothing.
template <typename T>
T* liveAt(const std::vector<engine::Ref<T>>& list, int64_t index, const engine::Behaviour& owner,
          std::string_view field) {
    return engine::checked::liveAt(list, index, owner, field, engine::checked::Report::once);
}

/// Shows or hides the object REF names; an empty handle is logged for OWNER's FIELD.
void setShown(const engine::Ref<engine::SceneObject>& ref, bool on, const engine::Behaviour& owner,
              std::string_view field);

}  // namespace game::player
