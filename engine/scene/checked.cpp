#include "engine/scene/checked.h"

#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace engine::checked {
namespace {

using Key = std::pair<uint32_t, uint32_t>;  // the behaviour's handle: slot and generation

std::map<Key, std::set<std::string, std::less<>>>& reported() {
    static std::map<Key, std::set<std::string, std::less<>>> table;
    return table;
}

// Rockets and vehicles come and go by the hundred; forget the reports of behaviours that are gone.
void pruneDead() {
    auto& table = reported();
    for (auto it = table.begin(); it != table.end();)
        it = Object::lookup(it->first.first, it->first.second) ? std::next(it) : table.erase(it);
}

bool shouldLog(const Behaviour& owner, std::string_view field, Report how) {
    return how == Report::always || firstReport(owner, field);
}

}  // namespace

std::string who(const Behaviour& b) {
    std::string name = b.type() ? b.type()->name : std::string("behaviour");
    if (b.objectRef()) name += " on " + b.object().path();
    return name;
}

bool firstReport(const Behaviour& owner, std::string_view field) {
    auto& table = reported();
    if (table.size() > 256) pruneDead();
    auto& fields = table[{owner.slot(), owner.generation()}];
    if (fields.contains(field)) return false;
    fields.emplace(field);
    return true;
}

void reportOutside(const Behaviour& owner, std::string_view field, int64_t index, size_t size, Report how) {
    if (!shouldLog(owner, field, how)) return;
    log::error("{}: {}[{}] is outside the list ({} entries); step skipped", who(owner), field, index, size);
}

void reportEmpty(const Behaviour& owner, std::string_view field, Report how) {
    if (!shouldLog(owner, field, how)) return;
    log::error("{}: {} is not set; step skipped", who(owner), field);
}

void reportEmpty(const Behaviour& owner, std::string_view field, int64_t index, Report how) {
    if (!shouldLog(owner, field, how)) return;
    log::error("{}: {}[{}] is not set; step skipped", who(owner), field, index);
}

void reportMissing(const Behaviour& owner, std::string_view field, std::string_view what, Report how) {
    if (!shouldLog(owner, field, how)) return;
    log::error("{}: {} has no {}; step skipped", who(owner), field, what);
}

}  // namespace engine::checked
