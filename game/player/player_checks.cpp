#include "game/player/player_checks.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

#include <map>
#include <set>

namespace game::player {
namespace {

using Key = std::pair<uint32_t, uint32_t>;  // the behaviour's handle: slot and generation

std::map<Key, std::set<std::string, std::less<>>>& reported() {
    static std::map<Key, std::set<std::string, std::less<>>> table;
    return table;
}

// Rockets come and go by the hundred; forget the reports of behaviours that are gone.
void pruneDead() {
    auto& table = reported();
    for (auto it = table.begin(); it != table.end();)
        it = engine::Object::lookup(it->first.first, it->first.second) ? std::next(it) : table.erase(it);
}

}  // namespace

std::string who(const engine::Behaviour& b) {
    std::string name = b.type() ? b.type()->name : std::string("behaviour");
    if (b.objectRef()) name += " on " + b.object().path();
    return name;
}

bool firstReport(const engine::Behaviour& owner, std::string_view field) {
    auto& table = reported();
    if (table.size() > 256) pruneDead();
    auto& fields = table[{owner.slot(), owner.generation()}];
    if (fields.contains(field)) return false;
    fields.emplace(field);
    return true;
}

void reportOutside(const engine::Behaviour& owner, std::string_view field, int64_t index, size_t size) {
    if (!firstReport(owner, field)) return;
    engine::log::error("{}: {}[{}] is outside the list ({} entries); step skipped", who(owner), field, index, size);
}

void reportEmpty(const engine::Behaviour& owner, std::string_view field) {
    if (!firstReport(owner, field)) return;
    engine::log::error("{}: {} is not set; step skipped", who(owner), field);
}

void reportEmpty(const engine::Behaviour& owner, std::string_view field, int64_t index) {
    if (!firstReport(owner, field)) return;
    engine::log::error("{}: {}[{}] is not set; step skipped", who(owner), field, index);
}

void reportMissing(const engine::Behaviour& owner, std::string_view field, std::string_view what) {
    if (!firstReport(owner, field)) return;
    engine::log::error("{}: {} has no {}; step skipped", who(owner), field, what);
}

void setShown(const engine::Ref<engine::SceneObject>& ref, bool on, const engine::Behaviour& owner,
              std::string_view field) {
    if (engine::SceneObject* o = live(ref, owner, field)) o->setActive(on);
}

}  // namespace game::player
