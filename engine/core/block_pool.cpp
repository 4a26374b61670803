#include "engine/core/block_pool.h"

#include <array>
#include <new>

// Blocks waiting in a free list are poisoned past their link, so the address sanitizer still reports a use after
// release, while the leak checker can follow the links and sees the blocks as held.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define FP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FP_POISON(p, n) ((void)(p), (void)(n))
#define FP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::pool {
namespace {

constexpr size_t kGrain = 16;         // small sizes are rounded up to this, which keeps every block aligned
constexpr size_t kSmallest = 2048;    // up to here, one class per grain
constexpr size_t kLargest = 1 << 20;  // above here, blocks go straight to the heap
constexpr size_t kSmallClasses = kSmallest / kGrain;
constexpr size_t kClasses = kSmallClasses + 9;  // then one class per power of two: 4 KB … 1 MB

struct FreeBlock {
    FreeBlock* next;
};

// The engine runs on one thread; each thread keeps its own lists all the same. The lists are never
// emptied: a game holds at most what its busiest moment needed.
struct Lists {
    std::array<FreeBlock*, kClasses> heads{};
};
thread_local Lists lists;

size_t classOf(size_t size) {
    if (size <= kSmallest) return (size + kGrain - 1) / kGrain - 1;
    size_t c = kSmallClasses;
    for (size_t bytes = 2 * kSmallest; bytes < size; bytes *= 2) ++c;
    return c;
}

size_t bytesOf(size_t c) {
    return c < kSmallClasses ? (c + 1) * kGrain : kSmallest << (c - kSmallClasses + 1);
}

}  // namespace

void* allocate(size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    const size_t c = classOf(size);
    if (FreeBlock* b = lists.heads[c]) {
        FP_UNPOISON(b + 1, bytesOf(c) - sizeof(FreeBlock));
        lists.heads[c] = b->next;
        return b;
    }
    return ::operator new(bytesOf(c));
}

void release(void* block, size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const size_t c = classOf(size);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists.heads[c];
    lists.heads[c] = b;
    FP_POISON(b + 1, bytesOf(c) - sizeof(FreeBlock));
}

}  // namespace engine::pool
