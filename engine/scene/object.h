// Base of everything a weak handle can point at: scene objects and behaviours.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/core/block_pool.h"

namespace engine {

/// Thrown when an empty handle is dereferenced; the engine catches it around every hook and logs it.
struct EmptyHandleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Slot in the process-wide handle table.
    uint32_t slot() const { return slot_; }
    /// Generation of that slot; a handle with an older generation reads as empty.
    uint32_t generation() const { return generation_; }
    /// A readable name for log lines.
    virtual std::string_view debugName() const { return "object"; }

    /// The live object in SLOT with GENERATION, or null.
    static Object* lookup(uint32_t slot, uint32_t generation);
    /// Objects made plus objects destroyed since the process began: a frame that changes it changed the scene.
    static uint64_t turnover();

    // Objects come and go all through play (rockets, blasts, pieces): their memory is recycled.
    static void* operator new(size_t size) { return pool::allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { pool::release(p, size); }

private:
    uint32_t slot_;
    uint32_t generation_;
};

}  // namespace engine
