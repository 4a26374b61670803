#include "engine/scene/field_traits.h"

#include "engine/scene/registry.h"

namespace engine::detail {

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
    if (!t) return;
    for (const FieldInfo& f : t->fields)
        if (f.ops->remap) f.ops->remap(f.access(record), map);
}

}  // namespace engine::detail
