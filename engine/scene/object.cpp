#include "engine/scene/object.h"

#include <vector>

namespace engine {
namespace {

struct Entry {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slot + generation: a freed slot is reused with a higher generation, so old handles go empty.
struct HandleTable {
    std::vector<Entry> entries{Entry{}};  // slot 0 is never used: a default handle is empty
    std::vector<uint32_t> freeSlots;
    uint64_t turnover = 0;
};

HandleTable& table() {
    static HandleTable t;
    return t;
}

}  // namespace

Object::Object() {
    auto& t = table();
    if (t.freeSlots.empty()) {
        slot_ = static_cast<uint32_t>(t.entries.size());
        t.entries.push_back({});
    } else {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    t.entries[slot_].object = this;
    generation_ = t.entries[slot_].generation;
    ++t.turnover;
}

Object::~Object() {
    auto& t = table();
    t.entries[slot_].object = nullptr;
    ++t.entries[slot_].generation;
    t.freeSlots.push_back(slot_);
    ++t.turnover;
}

uint64_t Object::turnover() {
    return table().turnover;
}

Object* Object::lookup(uint32_t slot, uint32_t generation) {
    auto& t = table();
    if (slot == 0 || slot >= t.entries.size()) return nullptr;
    const Entry& e = t.entries[slot];
    return e.generation == generation ? e.object : nullptr;
}

}  // namespace engine
