// Counts the heap allocations made on this thread while a counter lives, through the global allocation functions
// (replaced in tests/support/counting_allocator.cpp, which a test binary that counts links in).
#pragma once

namespace testsupport {

class AllocationCounter {
public:
    /// Starts counting this thread's allocations.
    AllocationCounter();
    /// Stops counting.
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// The allocations made on this thread since the counter was made.
    long count() const;

private:
    long start_;
};

}  // namespace testsupport
