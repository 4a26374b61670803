// Checked access to scene data: an index outside a list or an empty handle is logged as an error naming the
// behaviour and the field, and the caller skips the step. Frame steps meet the same fault every frame; they ask
// for Report::once, which logs each field of each behaviour the first time only. The helpers live in their own
// namespace so that subsystems can wrap them without argument-dependent lookup finding both.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine::checked {

/// How often a fault is logged: every time it is met, or the first time per behaviour and field.
enum class Report { always, once };

/// "Type on path/of/object", for log lines.
std::string who(const Behaviour& b);
/// True the first time OWNER reports FIELD; later reports of the same field answer false.
bool firstReport(const Behaviour& owner, std::string_view field);
/// Logs that FIELD[INDEX] lies outside a list of SIZE entries on OWNER.
void reportOutside(const Behaviour& owner, std::string_view field, int64_t index, size_t size,
                   Report how = Report::always);
/// Logs that FIELD on OWNER names nothing.
void reportEmpty(const Behaviour& owner, std::string_view field, Report how = Report::always);
/// Logs that FIELD[INDEX] on OWNER names nothing.
void reportEmpty(const Behaviour& owner, std::string_view field, int64_t index, Report how = Report::always);
/// Logs that OWNER lacks what FIELD needs: WHAT says which component or link is missing.
void reportMissing(const Behaviour& owner, std::string_view field, std::string_view what, Report how = Report::always);

/// Entry INDEX of LIST, or null (logged) when the list has none.
template <typename T>
const T* at(const std::vector<T>& list, int64_t index, const Behaviour& owner, std::string_view field,
            Report how = Report::always) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        reportOutside(owner, field, index, list.size(), how);
        return nullptr;
    }
    return &list[static_cast<size_t>(index)];
}
/// The same for a list that may be changed.
template <typename T>
T* at(std::vector<T>& list, int64_t index, const Behaviour& owner, std::string_view field,
      Report how = Report::always) {
    return const_cast<T*>(at(std::as_const(list), index, owner, field, how));
}

/// The target of REF, or null (logged) when it names nothing.
template <typename T>
T* live(const Ref<T>& ref, const Behaviour& owner, std::string_view field, Report how = Report::always) {
    T* t = ref.get();
    if (!t) reportEmpty(owner, field, how);
    return t;
}

/// The target of entry INDEX of LIST, or null (logged) when there is no entry or it names nothing.
template <typename T>
T* liveAt(const std::vector<Ref<T>>& list, int64_t index, const Behaviour& owner, std::string_view field,
          Report how = Report::always) {
    const Ref<T>* entry = at(list, index, owner, field, how);
    if (!entry) return nullptr;
    T* t = entry->get();
    if (!t) reportEmpty(owner, field, index, how);
    return t;
}

}  // namespace engine::checked
