/*
 * Stores the registered types and enums, finds them by name or C++ type, and fits dynamic
 * arguments and targets to what a method or reference wants. The name maps own each info on the
 * heap and the C++ type maps only point at it, so pointers handed out stay valid as the maps grow.
 * When addType or addEnum sets existed, the builders add nothing more, which makes a second
 * registration harmless to the first.
 */
#include "engine/scene/registry.h"

#include "engine/core/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Searches from the front, so the first of two fields with the same name wins, the reverse of
// method. The pointer leads into the vector, and adding a field later can invalidate it.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    // Later entries are the type's own; they win over inherited ones of the same name.
    for (auto it = methods.rbegin(); it != methods.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

// Compares only the names listed in bases and does not follow them further, so a base of a base
// counts only when it is listed here too.
bool TypeInfo::isA(std::string_view n) const {
    if (name == n) return true;
    for (const std::string& b : bases)
        if (b == n) return true;
    return false;
}

std::optional<int32_t> EnumInfo::value(std::string_view n) const {
    for (auto& [member, v] : members)
        if (member == n) return v;
    return std::nullopt;
}

// When two members share a number, the one registered first gives the name.
std::string EnumInfo::nameOf(int32_t v) const {
    for (auto& [member, value] : members)
        if (value == v) return member;
    return {};
}

Registry& Registry::global() {
    static Registry r;
    return r;
}

TypeInfo& Registry::addType(const std::string& name, std::type_index cpp, bool& existed) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        existed = true;
        // A clash is only logged: the caller still gets the first type's info, and this call adds
        // no byCpp_ entry for the second C++ type.
        if (it->second->cppType != cpp)
            log::error("registry: type name {} is registered twice for different types", name);
        return *it->second;
    }
    existed = false;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = cpp;
    // Taken before the move below empties info; the object itself stays where it is.
    TypeInfo& ref = *info;
    byName_.emplace(name, std::move(info));
    // emplace keeps an existing entry, so a C++ type registered under two names is found by type
    // as the first.
    byCpp_.emplace(cpp, &ref);
    return ref;
}

EnumInfo& Registry::addEnum(const std::string& name, std::type_index cpp, bool& existed) {
    if (auto it = enumsByName_.find(name); it != enumsByName_.end()) {
        existed = true;
        return *it->second;
    }
    existed = false;
    auto info = std::make_unique<EnumInfo>();
    info->name = name;
    EnumInfo& ref = *info;
    enumsByName_.emplace(name, std::move(info));
    enumsByCpp_.emplace(cpp, &ref);
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index cpp) const {
    auto it = byCpp_.find(cpp);
    return it == byCpp_.end() ? nullptr : it->second;
}

const EnumInfo* Registry::findEnum(std::type_index cpp) const {
    auto it = enumsByCpp_.find(cpp);
    return it == enumsByCpp_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::types() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

std::vector<const EnumInfo*> Registry::enums() const {
    std::vector<const EnumInfo*> out;
    for (auto& [name, info] : enumsByName_) out.push_back(info.get());
    return out;
}

const char* valueKind(const Value& v) {
    // Indexed by the variant's index, so the order must match the alternatives of Value.
    constexpr const char* names[] = {"none", "bool", "int", "float", "string", "object"};
    return names[v.index()];
}

namespace detail {

std::optional<Ref<Object>> argumentObject(const Value& v, const std::string& method) {
    if (auto* r = std::get_if<Ref<Object>>(&v)) return *r;
    // No value counts as an empty handle, which is a valid argument; nullopt is kept for a
    // mismatch, so callers can tell the two apart.
    if (std::holds_alternative<std::monostate>(v)) return Ref<Object>();
    argumentMismatch(v, method, "object");
    return std::nullopt;
}

void argumentMismatch(const Value& v, const std::string& method, const char* wanted) {
    log::error("{}: argument of kind {} where {} is wanted; call skipped", method, valueKind(v), wanted);
}

Object* adaptTarget(Object* given, bool wantObject, bool (*isT)(const Object*)) {
    if (!given) return nullptr;
    if (wantObject) {
        // A behaviour stands in for the object it sits on.
        if (auto* b = dynamic_cast<Behaviour*>(given)) return &b->object();
        return given;
    }
    if (isT(given)) return given;
    // A scene object yields its first behaviour that passes isT, so with two that match, their
    // order in the list decides.
    if (auto* o = dynamic_cast<SceneObject*>(given)) {
        for (auto& b : o->behaviours())
            if (isT(b.get())) return b.get();
    }
    return nullptr;
}

}  // namespace detail
}  // namespace engine
