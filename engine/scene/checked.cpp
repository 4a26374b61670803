/*
 * Logs faults met in scene data, each once per behaviour. The reports go through firstFault, which
 * looks the fault up in one table shared by the whole program and answers true only when it is
 * new. The log line is built after that test, so a fault met every frame costs a lookup but no
 * text. fieldName turns a member's address into its registered name.
 */
#include "engine/scene/checked.h"

#include <climits>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace engine::checked {
namespace {

using Key = std::pair<uint32_t, uint32_t>;  // the behaviour's handle: slot and generation

// One fault: a field, and the entry of a list field (kWhole for the field itself).
struct Fault {
    std::string field;
    int64_t index;
};
// Transparent, so that contains() accepts a FaultView and a known fault is found without making a
// string.
struct FaultOrder {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        // Compared as views: clang 14 cannot order a tuple of string with a tuple of string_view.
        const std::string_view fa = a.field, fb = b.field;
        return fa < fb || (fa == fb && a.index < b.index);
    }
};
struct FaultView {
    std::string_view field;
    int64_t index;
};

// Not -1, because negative indexes are reported as faults of their own and must not match the
// whole field.
constexpr int64_t kWhole = INT64_MIN;

std::map<Key, std::set<Fault, FaultOrder>>& reported() {
    static std::map<Key, std::set<Fault, FaultOrder>> table;
    return table;
}

// Rockets and vehicles come and go by the hundred; forget the reports of behaviours that are gone.
void pruneDead() {
    auto& table = reported();
    for (auto it = table.begin(); it != table.end();)
        it = Object::lookup(it->first.first, it->first.second) ? std::next(it) : table.erase(it);
}

bool firstFault(const Behaviour& owner, std::string_view field, int64_t index) {
    auto& table = reported();
    // Swept only above 256 behaviours, so that a normal report does not walk the table.
    if (table.size() > 256) pruneDead();
    auto& faults = table[{owner.slot(), owner.generation()}];
    if (faults.contains(FaultView{field, index})) return false;
    faults.insert(Fault{std::string(field), index});
    return true;
}

}  // namespace

std::string who(const Behaviour& b) {
    std::string name = b.type() ? b.type()->name : std::string("behaviour");
    if (b.objectRef()) name += " on " + b.object().path();
    return name;
}

std::string_view fieldName(const Behaviour& owner, const void* member) {
    const TypeInfo* type = owner.type();
    if (type && type->self) {
        void* self = type->self(const_cast<Behaviour*>(&owner));
        // Compares addresses inside this very object. A member that is not registered goes by "a
        // field", so two such members of one behaviour count as one fault.
        for (const FieldInfo& f : type->fields)
            if (f.access(self) == member) return f.name;
    }
    return "a field";
}

bool firstReport(const Behaviour& owner, std::string_view field) {
    return firstFault(owner, field, kWhole);
}

void reportOutside(const Behaviour& owner, std::string_view field, int64_t index, size_t size) {
    // The index is part of the key: entries 5 and 6 of a list of 3 give one line each, however
    // often they are read.
    if (!firstFault(owner, field, index)) return;
    log::error("{}: {}[{}] is outside the list ({} entries); step skipped", who(owner), field, index, size);
}

void reportEmpty(const Behaviour& owner, std::string_view field) {
    if (!firstReport(owner, field)) return;
    log::error("{}: {} is not set; step skipped", who(owner), field);
}

void reportEmpty(const Behaviour& owner, std::string_view field, int64_t index) {
    if (!firstFault(owner, field, index)) return;
    log::error("{}: {}[{}] is not set; step skipped", who(owner), field, index);
}

void reportMissing(const Behaviour& owner, std::string_view field, std::string_view what) {
    if (!firstReport(owner, field)) return;
    log::error("{}: {} has no {}; step skipped", who(owner), field, what);
}

void reportLacking(const Behaviour& owner, std::string_view what) {
    // WHAT takes the field's place in the table, so each missing thing is logged once.
    if (!firstReport(owner, what)) return;
    log::error("{}: has no {}; step skipped", who(owner), what);
}

}  // namespace engine::checked
