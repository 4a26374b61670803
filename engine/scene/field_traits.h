// How each field type of the registry is copied, re-pointed after a copy, written to and read from data.
#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/asset.h"
#include "engine/scene/ref.h"

namespace engine {

using Json = nlohmann::json;
class SceneObject;
class Behaviour;

/// Old handle → new target, for re-pointing references inside a copied hierarchy.
struct RefRemap {
    std::unordered_map<uint64_t, Object*> targets;
    /// Records that OLD's copy is NEW.
    void add(const Object& old, Object& copy) { targets[key(old.slot(), old.generation())] = &copy; }
    /// The copy of the handle's target, or null when it pointed outside the copy.
    Object* find(uint32_t slot, uint32_t generation) const {
        auto it = targets.find(key(slot, generation));
        return it == targets.end() ? nullptr : it->second;
    }
    static uint64_t key(uint32_t slot, uint32_t gen) { return (static_cast<uint64_t>(slot) << 32) | gen; }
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

struct FieldOps {
    std::string (*typeName)() = nullptr;
    void (*copy)(void* dst, const void* src) = nullptr;
    void (*remap)(void* field, const RefRemap& map) = nullptr;  // null when the type holds no references
    Json (*write)(const void* field) = nullptr;
    bool (*read)(void* field, const Json& value, ReadContext& ctx) = nullptr;
};

template <typename F>
struct FieldTraits;  // specialised below for every supported field type

/// The operations for field type F.
template <typename F>
const FieldOps& fieldOps();

namespace detail {
Json writeObjectRef(const Object* target);
// Reads a reference; WANT_OBJECT asks for a scene object, else IS_T picks the wanted behaviour type.
Object* readObjectRef(const Json& value, ReadContext& ctx, bool wantObject, bool (*isT)(const Object*),
                      const char* typeName, bool& ok);
Json writeEnum(std::type_index type, int32_t v);
bool readEnum(std::type_index type, const Json& value, ReadContext& ctx, int32_t& out);
Json writeRecord(std::type_index type, const void* record);
bool readRecord(std::type_index type, void* record, const Json& value, ReadContext& ctx);
void remapRecord(std::type_index type, void* record, const RefRemap& map);
std::string enumTypeName(std::type_index type);
std::string recordTypeName(std::type_index type);
bool readFloats(const Json& value, ReadContext& ctx, float* out, int minCount, int maxCount, const char* what);
// Reads [r, g, b(, a)] as linear values, or "#RRGGBB" / "#RRGGBBAA" as sRGB converted to linear.
bool readColour(const Json& value, ReadContext& ctx, Color& out);

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static std::string name() { return "bool"; }
    static Json write(const bool& v) { return v; }
    static bool read(bool& v, const Json& j, ReadContext& ctx) {
        if (!j.is_boolean()) return ctx.fail("expected true or false"), false;
        v = j.get<bool>();
        return true;
    }
};

template <>
struct FieldTraits<int32_t> {
    static std::string name() { return "int"; }
    static Json write(const int32_t& v) { return v; }
    static bool read(int32_t& v, const Json& j, ReadContext& ctx) {
        if (j.is_number_integer()) {
            auto n = j.get<int64_t>();
            if (n < INT32_MIN || n > INT32_MAX) return ctx.fail("integer out of 32-bit range"), false;
            v = static_cast<int32_t>(n);
            return true;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (d == static_cast<double>(static_cast<int64_t>(d)) && d >= INT32_MIN && d <= INT32_MAX) {
                v = static_cast<int32_t>(d);
                return true;
            }
        }
        return ctx.fail("expected an integer"), false;
    }
};

template <>
struct FieldTraits<float> {
    static std::string name() { return "float"; }
    static Json write(const float& v) { return v; }
    static bool read(float& v, const Json& j, ReadContext& ctx) {
        if (!j.is_number()) return ctx.fail("expected a number"), false;
        double d = j.get<double>();
        if (!(d >= -3.4e38 && d <= 3.4e38)) return ctx.fail("number out of range"), false;
        v = static_cast<float>(d);
        return true;
    }
};

template <>
struct FieldTraits<std::string> {
    static std::string name() { return "string"; }
    static Json write(const std::string& v) { return v; }
    static bool read(std::string& v, const Json& j, ReadContext& ctx) {
        if (!j.is_string()) return ctx.fail("expected a string"), false;
        v = j.get<std::string>();
        return true;
    }
};

template <>
struct FieldTraits<Vec2> {
    static std::string name() { return "vector2"; }
    static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static bool read(Vec2& v, const Json& j, ReadContext& ctx) {
        return detail::readFloats(j, ctx, &v.x, 2, 2, "[x, y]");
    }
};
template <>
struct FieldTraits<Vec3> {
    static std::string name() { return "vector3"; }
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static bool read(Vec3& v, const Json& j, ReadContext& ctx) {
        return detail::readFloats(j, ctx, &v.x, 3, 3, "[x, y, z]");
    }
};
template <>
struct FieldTraits<Vec4> {
    static std::string name() { return "vector4"; }
    static Json write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static bool read(Vec4& v, const Json& j, ReadContext& ctx) {
        return detail::readFloats(j, ctx, &v.x, 4, 4, "[x, y, z, w]");
    }
};
template <>
struct FieldTraits<Color> {
    static std::string name() { return "colour"; }
    static Json write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static bool read(Color& c, const Json& j, ReadContext& ctx) { return detail::readColour(j, ctx, c); }
};
// Rotations are written as Euler angles in degrees, as scene files give them.
template <>
struct FieldTraits<Quat> {
    static std::string name() { return "rotation"; }
    static Json write(const Quat& q) {
        Vec3 e = q.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
    static bool read(Quat& q, const Json& j, ReadContext& ctx) {
        Vec3 e;
        if (!detail::readFloats(j, ctx, &e.x, 3, 3, "Euler angles [x, y, z]")) return false;
        q = Quat::euler(e);
        return true;
    }
};

template <AssetKind K>
struct FieldTraits<AssetName<K>> {
    static std::string name() {
        constexpr const char* names[] = {"mesh", "material", "sprite", "clip", "texture"};
        return names[static_cast<int>(K)];
    }
    static Json write(const AssetName<K>& a) { return a.name; }
    static bool read(AssetName<K>& a, const Json& j, ReadContext& ctx) {
        if (!j.is_string()) return ctx.fail("expected a " + name() + " name"), false;
        a.name = j.get<std::string>();
        return true;
    }
};

template <typename T>
struct FieldTraits<Ref<T>> {
    static std::string name() {
        if constexpr (std::is_same_v<T, SceneObject>)
            return "object";
        else
            return "component";
    }
    static Json write(const Ref<T>& r) { return detail::writeObjectRef(r.get()); }
    static bool read(Ref<T>& r, const Json& j, ReadContext& ctx) {
        bool ok = true;
        Object* o = detail::readObjectRef(
            j, ctx, std::is_same_v<T, SceneObject>,
            [](const Object* x) { return dynamic_cast<const T*>(x) != nullptr; }, typeid(T).name(), ok);
        if (!ok) return false;
        r = Ref<T>(dynamic_cast<T*>(o));
        return true;
    }
    static void remap(Ref<T>& r, const RefRemap& map) {
        if (Object* copy = map.find(r.slotId(), r.generationId())) r = Ref<T>(dynamic_cast<T*>(copy));
    }
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    static std::string name() { return "list<" + FieldTraits<T>::name() + ">"; }
    static Json write(const std::vector<T>& list) {
        Json out = Json::array();
        for (const T& item : list) out.push_back(FieldTraits<T>::write(item));
        return out;
    }
    static bool read(std::vector<T>& list, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) return ctx.fail("expected a list"), false;
        std::vector<T> result(j.size());
        std::string at = ctx.where;
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.where = at + "[" + std::to_string(i) + "]";
            // Read through a local: std::vector<bool> hands out proxies, not references.
            T item{};
            ok = FieldTraits<T>::read(item, j[i], ctx) && ok;
            result[i] = std::move(item);
        }
        ctx.where = at;
        if (ok) list = std::move(result);
        return ok;
    }
    static void remap(std::vector<T>& list, const RefRemap& map) {
        if constexpr (requires(T & t) { FieldTraits<T>::remap(t, map); }) {
            for (T& item : list) FieldTraits<T>::remap(item, map);
        }
    }
};

template <typename E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    static std::string name() { return detail::enumTypeName(typeid(E)); }
    static Json write(const E& v) { return detail::writeEnum(typeid(E), static_cast<int32_t>(v)); }
    static bool read(E& v, const Json& j, ReadContext& ctx) {
        int32_t n = 0;
        if (!detail::readEnum(typeid(E), j, ctx, n)) return false;
        v = static_cast<E>(n);
        return true;
    }
};

// Any other class type is a record: a nested group of registered fields.
template <typename R>
requires(std::is_class_v<R> && !detail::IsRef<R>::value && !detail::IsVector<R>::value) struct FieldTraits<R> {
    static std::string name() { return detail::recordTypeName(typeid(R)); }
    static Json write(const R& r) { return detail::writeRecord(typeid(R), &r); }
    static bool read(R& r, const Json& j, ReadContext& ctx) { return detail::readRecord(typeid(R), &r, j, ctx); }
    static void remap(R& r, const RefRemap& map) { detail::remapRecord(typeid(R), &r, map); }
};

template <typename F>
const FieldOps& fieldOps() {
    static const FieldOps ops = [] {
        FieldOps o;
        o.typeName = &FieldTraits<F>::name;
        o.copy = [](void* dst, const void* src) { *static_cast<F*>(dst) = *static_cast<const F*>(src); };
        if constexpr (requires(F & f, const RefRemap& m) { FieldTraits<F>::remap(f, m); }) {
            o.remap = [](void* f, const RefRemap& m) { FieldTraits<F>::remap(*static_cast<F*>(f), m); };
        }
        o.write = [](const void* f) { return FieldTraits<F>::write(*static_cast<const F*>(f)); };
        o.read = [](void* f, const Json& j, ReadContext& ctx) {
            return FieldTraits<F>::read(*static_cast<F*>(f), j, ctx);
        };
        return o;
    }();
    return ops;
}

}  // namespace engine
