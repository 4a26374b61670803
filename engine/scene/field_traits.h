// How each field type of the registry is copied, re-pointed after a copy, and what shape it has in data.
// Reading and writing data lives in field_json.cpp alone, so no behaviour compiles the JSON library.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/asset.h"
#include "engine/scene/ref.h"

namespace engine {

class SceneObject;
class Behaviour;

/// Old handle → new target, for re-pointing references inside a copied hierarchy.
class RefRemap {
public:
    /// Records that OLD's copy is NEW.
    void add(const Object& old, Object& copy);
    /// The copy of the handle's target, or null when it pointed outside the copy.
    Object* find(uint32_t slot, uint32_t generation) const;

private:
    struct Entry {
        uint64_t key;
        Object* copy;
    };
    // Filled during the copy, sorted before the first look-up: a copy is made every shot, so nothing here
    // may go to the heap once the pool is warm.
    mutable pool::Vector<Entry> entries_;
    mutable bool sorted_ = true;
};

/// Where field values read from data come from, and where their errors go.
struct ReadContext {
    // Resolves "@Path", "@Path#Type" or "#Type" to an object or behaviour; sets ERROR and returns null when it can't.
    std::function<Object*(const std::string& text, std::string& error)> resolve;
    std::string where;                // the field path being read, for messages
    std::vector<std::string> errors;  // "where: message"
    /// Records an error at the current field.
    void fail(const std::string& message) { errors.push_back(where + ": " + message); }
};

/// The shape of a field type as data sees it.
enum class FieldKind : uint8_t {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Color,
    Rotation,
    Asset,
    Ref,
    List,
    Enum,
    Record
};

/// Called for each item of a list being read (fill it from data item INDEX) or written.
using ListItemReader = bool (*)(void* item, size_t index, void* context);
using ListItemWriter = void (*)(const void* item, void* context);

/// What the engine knows of one field type; the entries past `remap` are used by the kinds named beside them.
struct FieldOps {
    FieldKind kind = FieldKind::Bool;
    std::string (*typeName)() = nullptr;
    void (*copy)(void* dst, const void* src) = nullptr;
    void (*remap)(void* field, const RefRemap& map) = nullptr;  // null when the type holds no references
    const std::type_info* cppType = nullptr;                    // Enum, Record
    std::string& (*assetName)(void* field) = nullptr;           // Asset
    bool refWantsObject = false;                                // Ref: a scene object, else a behaviour
    bool (*refAccepts)(const Object* target) = nullptr;         // Ref: a behaviour of the wanted type
    const char* refTypeName = nullptr;                          // Ref, for messages
    Object* (*getRef)(const void* field) = nullptr;             // Ref
    void (*setRef)(void* field, Object* target) = nullptr;      // Ref
    int32_t (*getInt)(const void* field) = nullptr;             // Enum
    void (*setInt)(void* field, int32_t value) = nullptr;       // Enum
    const FieldOps* item = nullptr;                             // List
    // List: replaces the list by COUNT items read one by one, only when every item reads.
    bool (*readItems)(void* list, size_t count, ListItemReader read, void* context) = nullptr;
    void (*writeItems)(const void* list, ListItemWriter write, void* context) = nullptr;  // List
};

/// The operations for field type F.
template <typename F>
const FieldOps& fieldOps();

namespace detail {
std::string enumTypeName(const std::type_info& type);
std::string recordTypeName(const std::type_info& type);
void remapRecord(const std::type_info& type, void* record, const RefRemap& map);

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsVector<pool::Vector<T>> : std::true_type {};
template <typename T>
struct IsAsset : std::false_type {};
template <AssetKind K>
struct IsAsset<AssetName<K>> : std::true_type {
    static constexpr AssetKind kind = K;
};

template <typename F>
constexpr FieldKind kindOf() {
    if constexpr (std::is_same_v<F, bool>) return FieldKind::Bool;
    if constexpr (std::is_same_v<F, int32_t>) return FieldKind::Int;
    if constexpr (std::is_same_v<F, float>) return FieldKind::Float;
    if constexpr (std::is_same_v<F, std::string>) return FieldKind::String;
    if constexpr (std::is_same_v<F, Vec2>) return FieldKind::Vec2;
    if constexpr (std::is_same_v<F, Vec3>) return FieldKind::Vec3;
    if constexpr (std::is_same_v<F, Vec4>) return FieldKind::Vec4;
    if constexpr (std::is_same_v<F, Color>) return FieldKind::Color;
    if constexpr (std::is_same_v<F, Quat>) return FieldKind::Rotation;
    if constexpr (IsAsset<F>::value) return FieldKind::Asset;
    if constexpr (IsRef<F>::value) return FieldKind::Ref;
    if constexpr (IsVector<F>::value) return FieldKind::List;
    if constexpr (std::is_enum_v<F>) return FieldKind::Enum;
    return FieldKind::Record;  // any other class: a nested group of registered fields
}

// References can sit in references, records and lists of them; only those need re-pointing after a copy.
template <typename F>
constexpr bool mayHoldRefs() {
    constexpr FieldKind kind = kindOf<F>();
    if constexpr (kind == FieldKind::List)
        return mayHoldRefs<typename F::value_type>();
    else
        return kind == FieldKind::Ref || kind == FieldKind::Record;
}

template <typename F>
std::string plainTypeName() {
    constexpr const char* names[] = {"bool",    "int",     "float",  "string",  "vector2",
                                     "vector3", "vector4", "colour", "rotation"};
    return names[static_cast<int>(kindOf<F>())];
}

template <typename F>
FieldOps makeFieldOps() {
    constexpr FieldKind kind = kindOf<F>();
    static_assert(kind != FieldKind::Record || std::is_class_v<F>, "unsupported field type");
    FieldOps o;
    o.kind = kind;
    o.copy = [](void* dst, const void* src) { *static_cast<F*>(dst) = *static_cast<const F*>(src); };
    if constexpr (kind <= FieldKind::Rotation) {
        o.typeName = &plainTypeName<F>;
    } else if constexpr (kind == FieldKind::Asset) {
        o.typeName = [] {
            constexpr const char* names[] = {"mesh", "material", "sprite", "clip", "texture"};
            return std::string(names[static_cast<int>(IsAsset<F>::kind)]);
        };
        o.assetName = [](void* f) -> std::string& { return static_cast<F*>(f)->name; };
    } else if constexpr (kind == FieldKind::Ref) {
        using T = typename F::element_type;
        o.typeName = [] { return std::string(std::is_same_v<T, SceneObject> ? "object" : "component"); };
        o.refWantsObject = std::is_same_v<T, SceneObject>;
        o.refAccepts = [](const Object* x) { return dynamic_cast<const T*>(x) != nullptr; };
        o.refTypeName = typeid(T).name();
        o.getRef = [](const void* f) -> Object* { return static_cast<const F*>(f)->get(); };
        o.setRef = [](void* f, Object* target) { *static_cast<F*>(f) = F(dynamic_cast<T*>(target)); };
        o.remap = [](void* f, const RefRemap& map) {
            F& r = *static_cast<F*>(f);
            if (Object* copy = map.find(r.slotId(), r.generationId())) r = F(dynamic_cast<T*>(copy));
        };
    } else if constexpr (kind == FieldKind::List) {
        using T = typename F::value_type;
        o.typeName = [] { return "list<" + fieldOps<T>().typeName() + ">"; };
        o.item = &fieldOps<T>();
        o.readItems = [](void* list, size_t count, ListItemReader read, void* context) {
            F result(count);
            bool ok = true;
            for (size_t i = 0; i < count; ++i) {
                // Read through a local: std::vector<bool> hands out proxies, not references.
                T item{};
                ok = read(&item, i, context) && ok;
                result[i] = std::move(item);
            }
            if (ok) *static_cast<F*>(list) = std::move(result);
            return ok;
        };
        o.writeItems = [](const void* list, ListItemWriter write, void* context) {
            for (const T& item : *static_cast<const F*>(list)) write(&item, context);
        };
        if constexpr (mayHoldRefs<T>()) {
            o.remap = [](void* f, const RefRemap& map) {
                for (T& item : *static_cast<F*>(f)) fieldOps<T>().remap(&item, map);
            };
        }
    } else if constexpr (kind == FieldKind::Enum) {
        o.cppType = &typeid(F);
        o.typeName = [] { return enumTypeName(typeid(F)); };
        o.getInt = [](const void* f) { return static_cast<int32_t>(*static_cast<const F*>(f)); };
        o.setInt = [](void* f, int32_t v) { *static_cast<F*>(f) = static_cast<F>(v); };
    } else if constexpr (kind == FieldKind::Record) {
        o.cppType = &typeid(F);
        o.typeName = [] { return recordTypeName(typeid(F)); };
        o.remap = [](void* f, const RefRemap& map) { remapRecord(typeid(F), f, map); };
    }
    return o;
}
}  // namespace detail

template <typename F>
const FieldOps& fieldOps() {
    static const FieldOps ops = detail::makeFieldOps<F>();
    return ops;
}

}  // namespace engine
