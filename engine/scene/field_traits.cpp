/*
 * Finds the copy of an object by its old handle, and does the registry look-ups that the field
 * templates leave to run time. Pairs go in through add, the remap functions of FieldOps ask find
 * for the new target, and remapRecord reaches nested records through their fields' own remap.
 */
#include "engine/scene/field_traits.h"

#include <algorithm>

#include "engine/scene/registry.h"

namespace engine {
namespace {
// Slot 2 with generation 3 gives 0x200000003, so two handles share a key only when both parts
// match.
uint64_t keyOf(uint32_t slot, uint32_t generation) {
    return (static_cast<uint64_t>(slot) << 32) | generation;
}
}  // namespace

void RefRemap::add(const Object& old, Object& copy) {
    entries_.push_back({keyOf(old.slot(), old.generation()), &copy});
    sorted_ = false;
}

Object* RefRemap::find(uint32_t slot, uint32_t generation) const {
    // Sorting waits for the first look-up after an add, so a run of adds costs one sort.
    if (!sorted_) {
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
        sorted_ = true;
    }
    const uint64_t key = keyOf(slot, generation);
    auto it =
        std::lower_bound(entries_.begin(), entries_.end(), key, [](const Entry& e, uint64_t k) { return e.key < k; });
    return it != entries_.end() && it->key == key ? it->copy : nullptr;
}

namespace detail {

std::string enumTypeName(const std::type_info& type) {
    const EnumInfo* e = Registry::global().findEnum(type);
    return e ? e->name : "enum";
}

std::string recordTypeName(const std::type_info& type) {
    const TypeInfo* t = Registry::global().find(type);
    return t ? t->name : "record";
}

void remapRecord(const std::type_info& type, void* record, const RefRemap& map) {
    const TypeInfo* t = Registry::global().find(type);
    // Without a registered type the fields are unknown, so the record's references stay as they
    // were.
    if (!t) return;
    for (const FieldInfo& f : t->fields)
        if (f.ops->remap) f.ops->remap(f.access(record), map);
}

}  // namespace detail
}  // namespace engine
