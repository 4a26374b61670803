#include "tests/support/counting_allocator.h"

#include <cstdlib>
#include <new>

namespace {
thread_local int counters = 0;
thread_local long allocations = 0;

void* allocate(std::size_t size) {
    if (counters > 0) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace testsupport {

AllocationCounter::AllocationCounter() : start_(allocations) {
    ++counters;
}

AllocationCounter::~AllocationCounter() {
    --counters;
}

long AllocationCounter::count() const {
    return allocations - start_;
}

}  // namespace testsupport
