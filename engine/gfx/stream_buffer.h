// A GL array buffer refilled every frame: it grows (doubling) only when the data outgrows it, and each fill
// orphans the old storage so the driver never waits for the frame still drawing from it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine::gfx {

class StreamBuffer {
public:
    /// Makes the buffer object in the current context.
    StreamBuffer();
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    /// Binds it as the array buffer and replaces its contents with BYTES bytes from DATA.
    void fill(const void* data, size_t bytes);
    /// The GL buffer object.
    uint32_t id() const { return id_; }

private:
    uint32_t id_ = 0;
    size_t capacity_ = 0;
};

}  // namespace engine::gfx
