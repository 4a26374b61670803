// Template parts of the registry (included by registry.h).
#pragma once
#include "engine/core/log.h"

namespace engine {

// Registers T under a name, or returns a builder over the entry already there. The functions and
// describe() are filled in just for a new entry, so a second add<T> does not describe the type
// twice. SceneObject::addComponent needs both isBehaviour and create before it makes an instance.
template <typename T>
TypeBuilder<T> Registry::add(const std::string& name) {
    static_assert(std::is_base_of_v<Behaviour, T>, "add<T> registers behaviours; use record<T> for plain records");
    bool existed = false;
    TypeInfo& info = addType(name, typeid(T), existed);
    TypeBuilder<T> builder(info, existed);
    if (!existed) {
        info.isBehaviour = true;
        info.create = [] { return std::unique_ptr<Behaviour>(new T()); };
        // The void* has to be the address of the T itself, because the wrappers made in base()
        // turn it back with static_cast<T*>.
        info.self = [](Behaviour* b) -> void* { return static_cast<T*>(b); };
        info.isInstance = [](const Behaviour* b) { return dynamic_cast<const T*>(b) != nullptr; };
        if constexpr (detail::Describable<T>) T::describe(builder);
    }
    return builder;
}

// Sets no create, self or isInstance, as a record is not reached through a Behaviour pointer.
// describe() runs just for a new entry, as in add().
template <typename R>
TypeBuilder<R> Registry::record(const std::string& name) {
    bool existed = false;
    TypeInfo& info = addType(name, typeid(R), existed);
    TypeBuilder<R> builder(info, existed);
    if (!existed) {
        if constexpr (detail::Describable<R>) R::describe(builder);
    }
    return builder;
}

template <typename E>
EnumBuilder<E> Registry::enumeration(const std::string& name) {
    bool existed = false;
    EnumInfo& info = addEnum(name, typeid(E), existed);
    return EnumBuilder<E>(info, existed);
}

// Flattens B's description into T's. Base names, fields and methods are copied as they stand at
// this call, so B has to be registered and fully described first; later additions to B do not
// reach T. If B itself derives from C, T's bases gain B and then C. An entry that already existed
// is left alone, which avoids duplicate members.
template <typename T>
template <typename B>
requires std::is_base_of_v<B, T> TypeBuilder<T>
&TypeBuilder<T>::base(const std::string& name) {
    if (existed_) return *this;
    const TypeInfo* b = Registry::global().find(name);
    if (!b || b->cppType != std::type_index(typeid(B))) {
        log::error("registry: {} names base {} before it is registered", info_.name, name);
        return *this;
    }
    info_.bases.push_back(b->name);
    info_.bases.insert(info_.bases.end(), b->bases.begin(), b->bases.end());
    for (const FieldInfo& f : b->fields) {
        // The copied accessor expects a B*, but self points at a T, and the two addresses can
        // differ under multiple inheritance. The cast therefore goes through T first. Methods get
        // the same wrapping below.
        auto access = f.access;
        info_.fields.push_back(
            {f.name, f.ops, [access](void* self) { return access(static_cast<B*>(static_cast<T*>(self))); }});
    }
    for (const MethodInfo& m : b->methods) {
        MethodInfo copy = m;
        auto call = m.call;
        copy.call = [call](void* self, const Value& v, const Value& w, bool& ok) {
            return call(static_cast<B*>(static_cast<T*>(self)), v, w, ok);
        };
        info_.methods.push_back(std::move(copy));
    }
    return *this;
}

namespace detail {

std::optional<Ref<Object>> argumentObject(const Value& v, const std::string& method);
void argumentMismatch(const Value& v, const std::string& method, const char* wanted);
// A scene object given where a behaviour is wanted yields its behaviour of that type, and the reverse its object.
Object* adaptTarget(Object* given, bool wantObject, bool (*isT)(const Object*));

template <typename Target>
Ref<Target> adaptArgument(const Ref<Object>& given) {
    Object* o = adaptTarget(given.get(), std::is_same_v<Target, SceneObject>,
                            [](const Object* x) { return dynamic_cast<const Target*>(x) != nullptr; });
    return Ref<Target>(dynamic_cast<Target*>(o));
}

// Converts a script value to the C++ parameter type A, or gives nullopt when it does not fit. Only
// int and float convert into each other; a bool, for example, is not taken from a number.
template <typename A>
std::optional<A> argumentAs(const Value& v, const std::string& method) {
    if constexpr (std::is_same_v<A, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        argumentMismatch(v, method, "bool");
    } else if constexpr (std::is_same_v<A, int32_t>) {
        if (auto* i = std::get_if<int32_t>(&v)) return *i;
        if (auto* f = std::get_if<float>(&v)) {
            // A float passes as an int only when nothing is lost: 3.0f gives 3, while 2.5f becomes
            // 2, compares unequal and falls through to the mismatch.
            if (*f == static_cast<float>(static_cast<int32_t>(*f))) return static_cast<int32_t>(*f);
        }
        argumentMismatch(v, method, "int");
    } else if constexpr (std::is_same_v<A, float>) {
        if (auto* f = std::get_if<float>(&v)) return *f;
        if (auto* i = std::get_if<int32_t>(&v)) return static_cast<float>(*i);
        argumentMismatch(v, method, "float");
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return *s;
        argumentMismatch(v, method, "string");
    } else if constexpr (std::is_enum_v<A>) {
        if (auto* i = std::get_if<int32_t>(&v)) return static_cast<A>(*i);
        argumentMismatch(v, method, "enum number");
    } else if constexpr (IsRef<A>::value) {
        using Target = typename A::element_type;
        if (auto o = argumentObject(v, method)) {
            A r = adaptArgument<Target>(*o);
            // A null reference that was given as null is a valid argument. A null result from a
            // non-null object means it could not be adapted to Target.
            if (r || !*o) return r;
            argumentMismatch(v, method, typeid(Target).name());
        }
    } else {
        // The condition depends on A, so it fails only when this branch is instantiated for an
        // unsupported type.
        static_assert(sizeof(A) == 0, "unsupported method argument type");
    }
    return std::nullopt;
}

}  // namespace detail
}  // namespace engine
