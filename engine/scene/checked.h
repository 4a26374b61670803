// Checked access to scene data: an index outside a list or an empty handle is logged as an error naming the
// behaviour and the field, and the caller skips the step.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

/// "Type on path/of/object", for log lines.
std::string who(const Behaviour& b);
/// Logs that FIELD[INDEX] lies outside a list of SIZE entries on OWNER.
void reportOutside(const Behaviour& owner, std::string_view field, int64_t index, size_t size);
/// Logs that FIELD on OWNER names nothing.
void reportEmpty(const Behaviour& owner, std::string_view field);
/// Logs that FIELD[INDEX] on OWNER names nothing.
void reportEmpty(const Behaviour& owner, std::string_view field, int64_t index);

/// Entry INDEX of LIST, or null (logged) when the list has none.
template <typename T>
const T* at(const std::vector<T>& list, int64_t index, const Behaviour& owner, std::string_view field) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        reportOutside(owner, field, index, list.size());
        return nullptr;
    }
    return &list[static_cast<size_t>(index)];
}
/// The same for a list that may be changed.
template <typename T>
T* at(std::vector<T>& list, int64_t index, const Behaviour& owner, std::string_view field) {
    return const_cast<T*>(at(std::as_const(list), index, owner, field));
}

/// The target of REF, or null (logged) when it names nothing.
template <typename T>
T* live(const Ref<T>& ref, const Behaviour& owner, std::string_view field) {
    T* t = ref.get();
    if (!t) reportEmpty(owner, field);
    return t;
}

/// The target of entry INDEX of LIST, or null (logged) when there is no entry or it names nothing.
template <typename T>
T* liveAt(const std::vector<Ref<T>>& list, int64_t index, const Behaviour& owner, std::string_view field) {
    const Ref<T>* entry = at(list, index, owner, field);
    if (!entry) return nullptr;
    T* t = entry->get();
    if (!t) reportEmpty(owner, field, index);
    return t;
}

}  // namespace engine
