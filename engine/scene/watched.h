// Fields whose writes are counted. A system that keeps its own copy of such fields (the physics world keeps
// shapes and body settings in Bullet) reads them again only when the count moved since it last looked, not
// for every object at every step. Reading and assigning look like those of a plain field.
#pragma once
#include <cstdint>

namespace engine {

/// The process-wide count of writes to watched fields and to the few other values such copies depend on.
class FieldEdits {
public:
    /// The count so far: while it stays, no watched field was written.
    static uint64_t count() { return count_; }
    /// Counts a write that no watched field saw (an object's layer).
    static void note() { ++count_; }

private:
    static inline uint64_t count_ = 0;
};

/// A field of type T whose changes count as edits; assigning the value it already holds changes nothing.
template <typename T>
class Watched {
public:
    Watched() = default;
    Watched(const T& value) : value_(value) {}  // implicit, so `Watched<float> mass = 1.f;` reads as a field
    Watched(const Watched&) = default;
    Watched& operator=(const Watched& other) { return *this = other.value_; }
    Watched& operator=(const T& value) {
        if (!(value_ == value)) {
            value_ = value;
            FieldEdits::note();
        }
        return *this;
    }

    operator const T&() const { return value_; }
    /// The value.
    const T& get() const { return value_; }
    /// The value's members, for reading (`size->x`).
    const T* operator->() const { return &value_; }
    /// The value for writing in place; counts as an edit.
    T& edit() {
        FieldEdits::note();
        return value_;
    }

private:
    T value_{};
};

}  // namespace engine
