// Checked access to the scene data of the player behaviours: an index outside a list or an empty handle is logged
// as an error naming the behaviour and the field, and the caller skips the step. Frame steps check the same data
// every frame, so each behaviour reports each field once, not sixty times a second.
#pragma once
#include "engine/scene/behaviour.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::player {

/// "Type on path/of/object", for log lines.
std::string who(const engine::Behaviour& b);
/// True the first time OWNER reports FIELD (later reports of the same field are dropped).
bool firstReport(const engine::Behaviour& owner, std::string_view field);
/// Logs (once per field) that FIELD[INDEX] lies outside a list of SIZE entries on OWNER.
void reportOutside(const engine::Behaviour& owner, std::string_view field, int64_t index, size_t size);
/// Logs (once per field) that FIELD on OWNER names nothing.
void reportEmpty(const engine::Behaviour& owner, std::string_view field);
/// Logs (once per field) that FIELD[INDEX] on OWNER names nothing.
void reportEmpty(const engine::Behaviour& owner, std::string_view field, int64_t index);
/// Logs (once per field) that OWNER lacks what FIELD needs: WHAT says which component is missing.
void reportMissing(const engine::Behaviour& owner, std::string_view field, std::string_view what);

/// Entry INDEX of LIST, or null (logged) when the list has none.
template <typename T>
const T* at(const std::vector<T>& list, int64_t index, const engine::Behaviour& owner, std::string_view field) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        reportOutside(owner, field, index, list.size());
        return nullptr;
    }
    return &list[static_cast<size_t>(index)];
}
template <typename T>
T* at(std::vector<T>& list, int64_t index, const engine::Behaviour& owner, std::string_view field) {
    return const_cast<T*>(at(std::as_const(list), index, owner, field));
}

/// The target of REF, or null (logged) when it names nothing.
template <typename T>
T* live(const engine::Ref<T>& ref, const engine::Behaviour& owner, std::string_view field) {
    T* t = ref.get();
    if (!t) reportEmpty(owner, field);
    return t;
}

/// The target of entry INDEX of LIST, or null (logged) when there is no entry or it names nothing.
template <typename T>
T* liveAt(const std::vector<engine::Ref<T>>& list, int64_t index, const engine::Behaviour& owner,
          std::string_view field) {
    const engine::Ref<T>* entry = at(list, index, owner, field);
    if (!entry) return nullptr;
    T* t = entry->get();
    if (!t) reportEmpty(owner, field, index);
    return t;
}

/// Shows or hides the object REF names; an empty handle is logged for OWNER's FIELD.
void setShown(const engine::Ref<engine::SceneObject>& ref, bool on, const engine::Behaviour& owner,
              std::string_view field);

}  // namespace game::player
