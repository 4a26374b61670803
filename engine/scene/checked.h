// Checked access to scene data: an index outside a list, an empty handle or a missing component is logged as an
// error naming the behaviour and the field, and the caller skips the step. Frame steps meet the same fault every
// frame, so each behaviour reports each fault once (a field, or one entry of a list field, the first time it is
// met).
// A field of the reporting behaviour is named by the registry: pass the member itself, not its name.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine::checked {

/// "Type on path/of/object", for log lines.
std::string who(const Behaviour& b);
/// The registered name of the field of OWNER that lives at MEMBER, or "a field" when none does.
std::string_view fieldName(const Behaviour& owner, const void* member);
/// True the first time OWNER reports FIELD; later reports of the same field answer false.
bool firstReport(const Behaviour& owner, std::string_view field);
/// Logs that FIELD[INDEX] lies outside a list of SIZE entries on OWNER.
void reportOutside(const Behaviour& owner, std::string_view field, int64_t index, size_t size);
/// Logs that FIELD on OWNER names nothing.
void reportEmpty(const Behaviour& owner, std::string_view field);
/// Logs that FIELD[INDEX] on OWNER names nothing.
void reportEmpty(const Behaviour& owner, std::string_view field, int64_t index);
/// Logs that OWNER has no WHAT (a component, a service) that it needs itself.
void reportLacking(const Behaviour& owner, std::string_view what);
/// Logs that OWNER lacks what FIELD needs: WHAT says which component, service or link is missing.
void reportMissing(const Behaviour& owner, std::string_view field, std::string_view what);

/// A registered field of a behaviour (anything but a name written out).
template <typename F>
concept Member = !std::is_convertible_v<const F&, std::string_view>;

/// The same reports for OWNER's own field MEMBER, named by the registry: `reportMissing(*this, head, "Animator")`.
template <Member F>
void reportOutside(const Behaviour& owner, const F& member, int64_t index, size_t size) {
    reportOutside(owner, fieldName(owner, &member), index, size);
}
template <Member F>
void reportEmpty(const Behaviour& owner, const F& member) {
    reportEmpty(owner, fieldName(owner, &member));
}
template <Member F>
void reportMissing(const Behaviour& owner, const F& member, std::string_view what) {
    reportMissing(owner, fieldName(owner, &member), what);
}

/// Entry INDEX of LIST, or null (logged as FIELD of OWNER) when the list has none.
template <typename T, typename A>
const T* at(const std::vector<T, A>& list, int64_t index, const Behaviour& owner, std::string_view field) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        reportOutside(owner, field, index, list.size());
        return nullptr;
    }
    return &list[static_cast<size_t>(index)];
}
/// The same for a list that may be changed.
template <typename T, typename A>
T* at(std::vector<T, A>& list, int64_t index, const Behaviour& owner, std::string_view field) {
    return const_cast<T*>(at(std::as_const(list), index, owner, field));
}

/// The target of REF, or null (logged as FIELD of OWNER) when it names nothing.
template <typename T>
T* live(const Ref<T>& ref, const Behaviour& owner, std::string_view field) {
    T* t = ref.get();
    if (!t) reportEmpty(owner, field);
    return t;
}

/// The target of entry INDEX of LIST, or null (logged as FIELD of OWNER) when there is no entry or it is empty.
template <typename T>
T* liveAt(const std::vector<Ref<T>>& list, int64_t index, const Behaviour& owner, std::string_view field) {
    const Ref<T>* entry = at(list, index, owner, field);
    if (!entry) return nullptr;
    T* t = entry->get();
    if (!t) reportEmpty(owner, field, index);
    return t;
}

// The same three for a field of OWNER itself, which the registry names: `live(Parent, *this)`.

/// Entry INDEX of OWNER's list field LIST, or null (logged).
template <typename T, typename A>
const T* at(const std::vector<T, A>& list, int64_t index, const Behaviour& owner) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return &list[static_cast<size_t>(index)];
    return at(list, index, owner, fieldName(owner, &list));
}
/// The same for a list that may be changed.
template <typename T, typename A>
T* at(std::vector<T, A>& list, int64_t index, const Behaviour& owner) {
    return const_cast<T*>(at(std::as_const(list), index, owner));
}
/// The target of OWNER's handle field REF, or null (logged).
template <typename T>
T* live(const Ref<T>& ref, const Behaviour& owner) {
    if (T* t = ref.get()) return t;
    reportEmpty(owner, fieldName(owner, &ref));
    return nullptr;
}
/// The target of entry INDEX of OWNER's list field LIST, or null (logged).
template <typename T>
T* liveAt(const std::vector<Ref<T>>& list, int64_t index, const Behaviour& owner) {
    if (index >= 0 && static_cast<size_t>(index) < list.size())
        if (T* t = list[static_cast<size_t>(index)].get()) return t;
    return liveAt(list, index, owner, fieldName(owner, &list));
}

}  // namespace engine::checked
