// Weak handles: Ref<T> reads as empty once its target is removed.
#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "engine/scene/object.h"

namespace engine {

/// Logs that an empty handle was used and throws EmptyHandleError (caught by the engine around hooks).
[[noreturn]] void emptyHandleUsed(const char* typeName);

template <typename T>
class Ref {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            slot_ = target->slot();
            generation_ = target->generation();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The target, or null when it is gone.
    T* get() const {
        Object* o = Object::lookup(slot_, generation_);
        if constexpr (std::is_same_v<T, Object>) {
            return o;
        } else {
            return static_cast<T*>(o);
        }
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

    /// The target as U when it is one, else an empty handle.
    template <typename U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    /// True when both handles name the same target (or both were never set).
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return slot_ == other.slotId() && generation_ == other.generationId();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    uint32_t slotId() const { return slot_; }
    uint32_t generationId() const { return generation_; }
    /// Forgets the target.
    void reset() { slot_ = generation_ = 0; }

private:
    T* checked() const {
        T* t = get();
        if (!t) emptyHandleUsed(typeid(T).name());
        return t;
    }
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine

template <typename T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return (static_cast<size_t>(r.slotId()) << 32) ^ r.generationId();
    }
};
