/*
 * Owns one GL buffer object from constructor to destructor; fill replaces its contents and leaves
 * it bound.
 */
#include "engine/gfx/stream_buffer.h"

#include <algorithm>

#include "engine/gfx/gl.h"

namespace engine::gfx {

StreamBuffer::~StreamBuffer() {
    glDeleteBuffers(1, &id_);
}

StreamBuffer::StreamBuffer() {
    glGenBuffers(1, &id_);
}

void StreamBuffer::fill(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    // From 100 bytes, asking for 120 gives 200, but asking for 500 gives 500.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine::gfx
