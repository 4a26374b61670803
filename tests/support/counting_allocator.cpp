/*
 * Replaces the global new and delete with malloc and free, adding to a per-thread tally while at
 * least one counter lives on that thread. A counter keeps the tally it started from and reports
 * the difference, so counters can nest. Only the outermost one refills the backtrace budget, which
 * later allocations use up.
 */
#include "tests/support/counting_allocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
thread_local int counters = 0;
thread_local long allocations = 0;
thread_local int tracesLeft = 0;
thread_local bool tracing = false;

// FP_ALLOC_BACKTRACES=N prints where the first N allocations under each counter came from, on stderr (symbolise
// the addresses with addr2line -fCi -e BINARY).
int tracesPerCounter() {
    static const int n = [] {
        const char* v = std::getenv("FP_ALLOC_BACKTRACES");
        return v ? std::atoi(v) : 0;
    }();
    return n;
}

void trace(std::size_t size) {
    // Stays set throughout the print, so an allocation made by backtrace itself is tallied but
    // cannot start another trace and recurse.
    tracing = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    char line[64];
    const int len = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    if (len > 0) (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(len));
    backtrace_symbols_fd(frames + 2, n - 2, STDERR_FILENO);
    tracing = false;
}

void* allocate(std::size_t size) {
    if (counters > 0) {
        ++allocations;
        if (tracesLeft > 0 && !tracing) {
            --tracesLeft;
            trace(size);
        }
    }
    // malloc(0) may return null, which would pass for exhaustion here, so 0 bytes becomes 1.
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
    if (counters++ == 0 && (tracesLeft = tracesPerCounter()) > 0) (void)!write(STDERR_FILENO, "counting\n", 9);
}

AllocationCounter::~AllocationCounter() {
    --counters;
}

long AllocationCounter::count() const {
    // Meaningful only on the thread that made the counter, as each has its own tally.
    return allocations - start_;
}

}  // namespace testsupport
