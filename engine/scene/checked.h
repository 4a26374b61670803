// Checked access to scene data: an index outside a list, an empty handle or a missing component is logged as an
// error naming the behaviour and the field, and the caller skips the step. Frame steps meet the same fault every
// frame, so each behaviour reports each fault once (a field, or one entry of a list field, the first time it is
// met); Report::always asks for every time.
// A field of the reporting behaviour is named by the registry: pass the member itself, not its name.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine::checked {

/// How often a fault is logged: the first time per behaviour and field, or every time it is met.
enum class Report { once, always };

/// "Type on path/of/object", for log lines.
std::string who(const Behaviour& b);
/// The registered name of the field of OWNER that lives at MEMBER, or "a field" when none does.
std::string_view fieldName(const Behaviour& owner, const void* member);
/// True the first time OWNER reports FIELD; later reports of the same field answer false.
bool firstReport(const Behaviour& owner, std::string_view field);
/// Logs that FIELD[INDEX] lies outside a list of SIZE entries on OWNER.
void reportOutside(const Behaviour& owner, std::string_view field, int64_t index, size_t size,
                   Report how = Report::once);
/// Logs that FIELD on OWNER names nothing.
void reportEmpty(const Behaviour& owner, std::string_view field, Report how = Report::once);
/// Logs that FIELD[INDEX] on OWNER names nothing.
void reportEmpty(const Behaviour& owner, std::string_view field, int64_t index, Report how = Report::once);
/// Logs that OWNER has no WHAT (a component, a service) that it needs itself.
void reportLacking(const Behaviour& owner, std::string_view what, Report how = Report::once);
/// Logs that OWNER lacks what FIELD needs: WHAT says which component, service or link is missing.
void reportMissing(const Behaviour& owner, std::string_view field, std::string_view what, Report how = Report::once);

/// Entry INDEX of LIST, or null (logged as FIELD of OWNER) when the list has none.
template <typename T>
const T* at(const std::vector<T>& list, int64_t index, const Behaviour& owner, std::string_view field,
            Report how = Report::once) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        reportOutside(owner, field, index, list.size(), how);
        return nullptr;
    }
    return &list[static_cast<size_t>(index)];
}
/// The same for a list that may be changed.
template <typename T>
T* at(std::vector<T>& list, int64_t index, const Behaviour& owner, std::string_view field, Report how = Report::once) {
    return const_cast<T*>(at(std::as_const(list), index, owner, field, how));
}

/// The target of REF, or null (logged as FIELD of OWNER) when it names nothing.
template <typename T>
T* live(const Ref<T>& ref, const Behaviour& owner, std::string_view field, Report how = Report::once) {
    T* t = ref.get();
    if (!t) reportEmpty(owner, field, how);
    return t;
}

/// The target of entry INDEX of LIST, or null (logged as FIELD of OWNER) when there is no entry or it is empty.
template <typename T>
T* liveAt(const std::vector<Ref<T>>& list, int64_t index, const Behaviour& owner, std::string_view field,
          Report how = Report::once) {
    const Ref<T>* entry = at(list, index, owner, field, how);
    if (!entry) return nullptr;
    T* t = entry->get();
    if (!t) reportEmpty(owner, field, index, how);
    return t;
}

// The same three for a field of OWNER itself, which the registry names: `live(Parent, *this)`.

/// Entry INDEX of OWNER's list field LIST, or null (logged).
template <typename T>
const T* at(const std::vector<T>& list, int64_t index, const Behaviour& owner, Report how = Report::once) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return &list[static_cast<size_t>(index)];
    return at(list, index, owner, fieldName(owner, &list), how);
}
/// The same for a list that may be changed.
template <typename T>
T* at(std::vector<T>& list, int64_t index, const Behaviour& owner, Report how = Report::once) {
    return const_cast<T*>(at(std::as_const(list), index, owner, how));
}
/// The target of OWNER's handle field REF, or null (logged).
template <typename T>
T* live(const Ref<T>& ref, const Behaviour& owner, Report how = Report::once) {
    if (T* t = ref.get()) return t;
    reportEmpty(owner, fieldName(owner, &ref), how);
    return nullptr;
}
/// The target of entry INDEX of OWNER's list field LIST, or null (logged).
template <typename T>
T* liveAt(const std::vector<Ref<T>>& list, int64_t index, const Behaviour& owner, Report how = Report::once) {
    if (index >= 0 && static_cast<size_t>(index) < list.size())
        if (T* t = list[static_cast<size_t>(index)].get()) return t;
    return liveAt(list, index, owner, fieldName(owner, &list), how);
}

}  // namespace engine::checked
