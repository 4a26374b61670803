// Small blocks recycled by size: what frames make and drop again (a routine's frame, a behaviour's list of
// routines, scratch lists) comes back from here instead of the heap once the game has warmed up.
#pragma once
#include <cstddef>
#include <vector>

namespace engine::pool {

/// A block of at least SIZE bytes, aligned for any scalar; taken from the free list of its size when it can be.
void* allocate(size_t size);
/// Gives back a block that allocate(SIZE) returned.
void release(void* block, size_t size) noexcept;

/// A standard allocator over the pool, for containers that keep filling and emptying.
template <typename T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(pool::allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { pool::release(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

/// A vector whose storage comes from the pool.
template <typename T>
using Vector = std::vector<T, Allocator<T>>;

/// True when A and B hold equal items in the same order, whichever storage each uses.
template <typename T>
bool operator==(const Vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

}  // namespace engine::pool
