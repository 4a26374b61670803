/*
 * Wraps one GL framebuffer with a colour and a depth renderbuffer. After create() succeeds, bind()
 * sends drawing to it, and read() or readDepth() copies the result to memory with the rows turned
 * top first. The object owns its three GL names, so creating, reading and destroying it need the
 * GL context to be current.
 */
#include "engine/gfx/render_target.h"

#include <cstring>

#include "engine/gfx/gl.h"

namespace engine::gfx {

RenderTarget::~RenderTarget() {
    release();
}

// Zeroes the names after deleting them, so a second call does nothing and create() can begin with
// it.
void RenderTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = colour_ = depth_ = 0;
}

bool RenderTarget::create(int32_t width, int32_t height, std::string& error) {
    release();
    GLint limit = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
    // Checked before anything is generated: a 0×600 request fails here with the object holding no
    // GL names.
    if (width <= 0 || height <= 0 || width > limit || height > limit) {
        error = "a " + std::to_string(width) + "×" + std::to_string(height) + " image is outside 1.." +
                std::to_string(limit) + " pixels";
        return false;
    }
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    // On success the new framebuffer stays bound, so drawing goes to it until bind() or
    // bindDefault() is called elsewhere.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        release();
        bindDefault();
        error = "the offscreen framebuffer is incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void RenderTarget::bindDefault() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

// GL's rows run from the bottom; images run from the top.
template <typename T>
void flipRows(std::vector<T>& data, size_t row, int32_t height) {
    std::vector<T> swap(row);
    // Stops at half the height, or each pair would be swapped back. With 5 rows, 0 and 4 swap,
    // then 1 and 3, and row 2 stays.
    for (int32_t y = 0; y < height / 2; ++y) {
        T* a = data.data() + static_cast<size_t>(y) * row;
        T* b = data.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row * sizeof(T));
        std::memcpy(a, b, row * sizeof(T));
        std::memcpy(b, swap.data(), row * sizeof(T));
    }
}

}  // namespace

void RenderTarget::read(std::vector<uint8_t>& out) const {
    const size_t row = static_cast<size_t>(width_) * 4;
    out.resize(row * static_cast<size_t>(height_));
    // Only the read binding changes; drawing still goes where it went before.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    flipRows(out, row, height_);
}

void RenderTarget::readDepth(std::vector<float>& out) const {
    out.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Each depth value is a four-byte float, so rows are tightly packed at this alignment for any
    // width.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_DEPTH_COMPONENT, GL_FLOAT, out.data());
    flipRows(out, static_cast<size_t>(width_), height_);
}

}  // namespace engine::gfx
