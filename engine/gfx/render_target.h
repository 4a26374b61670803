// An offscreen framebuffer (colour and depth) of a fixed size, for screenshots, tests and benchmarks: draw
// into it, then read its pixels back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::gfx {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Makes the framebuffer WIDTH × HEIGHT in the current context; false with why in ERROR.
    bool create(int32_t width, int32_t height, std::string& error);
    /// Makes it the framebuffer drawing goes to.
    void bind() const;
    /// Makes the window's own framebuffer the one drawing goes to.
    static void bindDefault();
    /// Its pixels into OUT: RGBA bytes, rows from the top.
    void read(std::vector<uint8_t>& out) const;
    /// Its depth values (0 near … 1 far) into OUT, rows from the top (desktop GL only: tests use it).
    void readDepth(std::vector<float>& out) const;

    /// Its width in pixels.
    int32_t width() const { return width_; }
    /// Its height in pixels.
    int32_t height() const { return height_; }

private:
    void release();

    uint32_t fbo_ = 0, colour_ = 0, depth_ = 0;
    int32_t width_ = 0, height_ = 0;
};

/// Writes WIDTH × HEIGHT RGBA bytes (rows from the top) to the PNG file PATH; false with why in ERROR.
bool writePng(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace engine::gfx
