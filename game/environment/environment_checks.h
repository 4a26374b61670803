// Checked access to the scene data of the environment behaviours: an index outside a list, an empty handle or a
// missing component is logged as an error naming the behaviour and the field, and the caller skips the step.
// Frame steps report each fault once (through Reported), so a broken scene does not flood the log.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"

namespace game::environment {

/// "Type on path/of/object", for log lines.
std::string who(const engine::Behaviour& b);
/// Logs that FIELD[INDEX] lies outside a list of SIZE entries on OWNER.
void reportOutside(const engine::Behaviour& owner, std::string_view field, int64_t index, size_t size);
/// Logs that FIELD on OWNER names nothing.
void reportEmpty(const engine::Behaviour& owner, std::string_view field);
/// Logs that FIELD[INDEX] on OWNER names nothing.
void reportEmpty(const engine::Behaviour& owner, std::string_view field, int64_t index);
/// Logs that OWNER needs WHAT (a component, a service) and has none.
void reportMissing(const engine::Behaviour& owner, std::string_view what);

/// Which faults a behaviour has already logged: each bit is one fault, reported the first time only.
class Reported {
public:
    /// True the first time BIT is asked for (log then), false after.
    bool first(uint32_t bit) {
        const bool fresh = (bits_ & bit) == 0;
        bits_ |= bit;
        return fresh;
    }
    /// Forgets BIT, so the fault is logged again should it come back.
    void clear(uint32_t bit) { bits_ &= ~bit; }

private:
    uint32_t bits_ = 0;
};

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

}  // namespace game::environment
