// The type registry: every behaviour, record and enum type registers its name, fields and named methods once.
// Scene files, template copying, delayed calls, routines, messages, button bindings and scenarios all go through it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/field_traits.h"
#include "engine/scene/routine.h"
#include "engine/scene/value.h"
#include "engine/scene/watched.h"

namespace engine {

class Behaviour;

/// One registered field: its name, how to treat its C++ type, and where it lives in its owner.
struct FieldInfo {
    std::string name;
    const FieldOps* ops = nullptr;
    std::function<void*(void*)> access;  // owner (as its registered type) → the member
};

/// One registered method, callable with zero, one or two arguments; a routine-returning method starts a routine.
struct MethodInfo {
    std::string name;
    std::string argType;        // empty for no argument
    std::string secondArgType;  // empty unless the method takes two
    bool returnsRoutine = false;
    // Calls the method on SELF (as its registered type) with ARG and SECOND (unused ones are ignored). Returns the
    // routine when it made one; false in `ok` when an argument could not be converted (already logged).
    std::function<std::optional<Routine>(void* self, const Value& arg, const Value& second, bool& ok)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    bool isBehaviour = false;
    std::vector<std::string> bases;                      // registered base types, nearest first
    std::function<std::unique_ptr<Behaviour>()> create;  // behaviours only
    std::function<void*(Behaviour*)> self;               // behaviours only: the behaviour as this type
    std::function<bool(const Behaviour*)> isInstance;    // behaviours only
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    /// The field named NAME, or null.
    const FieldInfo* field(std::string_view name) const;
    /// The method named NAME, or null.
    const MethodInfo* method(std::string_view name) const;
    /// True when this type is NAME or registers NAME as a base.
    bool isA(std::string_view name) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int32_t>> members;

    /// The member's number for NAME, or nothing.
    std::optional<int32_t> value(std::string_view name) const;
    /// The member's name for VALUE, or empty.
    std::string nameOf(int32_t value) const;
};

template <typename T>
class TypeBuilder;
template <typename E>
class EnumBuilder;

class Registry {
public:
    /// The one registry of the process.
    static Registry& global();

    /// Registers behaviour T under NAME and runs T::describe(builder) when T has one. Registering twice is a no-op.
    template <typename T>
    TypeBuilder<T> add(const std::string& name);
    /// Registers a plain record type R (a nested field value) under NAME, running R::describe when present.
    template <typename R>
    TypeBuilder<R> record(const std::string& name);
    /// Registers enum E under NAME; add members with `.value("Name", E::Name)`.
    template <typename E>
    EnumBuilder<E> enumeration(const std::string& name);

    /// The type registered as NAME, or null.
    const TypeInfo* find(std::string_view name) const;
    /// The type registered for the C++ type, or null.
    const TypeInfo* find(std::type_index cpp) const;
    template <typename T>
    const TypeInfo* of() const {
        return find(std::type_index(typeid(T)));
    }
    /// The enum registered for the C++ type, or null.
    const EnumInfo* findEnum(std::type_index cpp) const;
    /// Every registered type, in name order.
    std::vector<const TypeInfo*> types() const;
    /// Every registered enum, in name order.
    std::vector<const EnumInfo*> enums() const;

    TypeInfo& addType(const std::string& name, std::type_index cpp, bool& existed);
    EnumInfo& addEnum(const std::string& name, std::type_index cpp, bool& existed);

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byCpp_;
    std::map<std::string, std::unique_ptr<EnumInfo>, std::less<>> enumsByName_;
    std::map<std::type_index, EnumInfo*> enumsByCpp_;
};

namespace detail {

template <typename T>
concept Describable = requires(TypeBuilder<T>& b) {
    T::describe(b);
};

/// Converts a dynamic argument to parameter type A, logging when it cannot.
template <typename A>
std::optional<A> argumentAs(const Value& v, const std::string& method);

}  // namespace detail

template <typename T>
class TypeBuilder {
public:
    TypeBuilder(TypeInfo& info, bool existed) : info_(info), existed_(existed) {}

    /// Registers member M as field NAME.
    template <typename F>
    TypeBuilder& field(const std::string& name, F T::*member) {
        if (existed_) return *this;
        info_.fields.push_back(
            {name, &fieldOps<F>(), [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); }});
        return *this;
    }

    /// Registers watched member M as field NAME; every write through the registry counts as an edit.
    template <typename F>
    TypeBuilder& field(const std::string& name, Watched<F> T::*member) {
        if (existed_) return *this;
        info_.fields.push_back(
            {name, &fieldOps<F>(), [member](void* self) -> void* { return &(static_cast<T*>(self)->*member).edit(); }});
        return *this;
    }

    /// Registers a method callable by NAME with no argument.
    template <typename R, typename C>
    requires std::is_base_of_v<C, T> TypeBuilder& method(const std::string& name, R (C::*fn)()) {
        return addMethod<R>(name, "", "", [fn](T& self, const Value&, const Value&, bool&) {
            return invoke<R>([&] { return (self.*fn)(); });
        });
    }
    /// Registers a method callable by NAME with one argument.
    template <typename R, typename C, typename A>
    requires std::is_base_of_v<C, T> TypeBuilder& method(const std::string& name, R (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        return addMethod<R>(name, fieldOps<Arg>().typeName(), "",
                            [fn, name](T& self, const Value& v, const Value&, bool& ok) {
                                auto arg = detail::argumentAs<Arg>(v, name);
                                if (!arg) {
                                    ok = false;
                                    return std::optional<Routine>{};
                                }
                                return invoke<R>([&] { return (self.*fn)(*arg); });
                            });
    }
    /// Registers a method callable by NAME with two arguments.
    template <typename R, typename C, typename A, typename B>
    requires std::is_base_of_v<C, T> TypeBuilder& method(const std::string& name, R (C::*fn)(A, B)) {
        using First = std::remove_cvref_t<A>;
        using Second = std::remove_cvref_t<B>;
        return addMethod<R>(name, fieldOps<First>().typeName(), fieldOps<Second>().typeName(),
                            [fn, name](T& self, const Value& v, const Value& w, bool& ok) {
                                auto first = detail::argumentAs<First>(v, name);
                                auto second = first ? detail::argumentAs<Second>(w, name) : std::nullopt;
                                if (!first || !second) {
                                    ok = false;
                                    return std::optional<Routine>{};
                                }
                                return invoke<R>([&] { return (self.*fn)(*first, *second); });
                            });
    }

    /// Inherits the fields and methods of registered base B (register B first).
    template <typename B>
    requires std::is_base_of_v<B, T> TypeBuilder& base(const std::string& name);

    TypeInfo& info() { return info_; }

private:
    template <typename R>
    static std::optional<Routine> invoke(auto&& call) {
        if constexpr (std::is_same_v<R, Routine>) {
            return std::optional<Routine>(call());
        } else {
            call();
            return std::nullopt;
        }
    }

    template <typename R, typename Fn>
    TypeBuilder& addMethod(const std::string& name, std::string argType, std::string secondArgType, Fn fn) {
        if (existed_) return *this;
        MethodInfo m;
        m.name = name;
        m.argType = std::move(argType);
        m.secondArgType = std::move(secondArgType);
        m.returnsRoutine = std::is_same_v<R, Routine>;
        m.call = [fn](void* self, const Value& v, const Value& w, bool& ok) {
            return fn(*static_cast<T*>(self), v, w, ok);
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    TypeInfo& info_;
    bool existed_;
};

template <typename E>
class EnumBuilder {
public:
    EnumBuilder(EnumInfo& info, bool existed) : info_(info), existed_(existed) {}
    /// Adds member NAME with value V.
    EnumBuilder& value(const std::string& name, E v) {
        if (!existed_) info_.members.emplace_back(name, static_cast<int32_t>(v));
        return *this;
    }

private:
    EnumInfo& info_;
    bool existed_;
};

}  // namespace engine

#include "engine/scene/registry_impl.h"
