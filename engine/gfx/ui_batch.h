// Draws the user interface's 2D pieces in as few calls as it can: textured, tinted triangles in window pixels
// (y down from the top), gathered until the texture changes. Colours arrive linear and are written in display
// values, as the 3D pass writes them; texture colours are taken as display values already.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/shader_program.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/ui/rect.h"

namespace engine::gfx {

struct UiVertex {
    float x, y;  // pixels from the top left
    float u, v;
    float r, g, b, a;  // linear
};

class UiBatch {
public:
    UiBatch() = default;
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    /// Builds the program and buffers in the current context; false with why in ERROR.
    bool init(GlslDialect dialect, std::string& error);
    /// Starts a frame over a framebuffer of WIDTH × HEIGHT pixels.
    void begin(int32_t width, int32_t height);
    /// A quad over PIXELS (y down) showing TEXTURE from UVTOPLEFT to UVBOTTOMRIGHT, tinted COLOUR; texture 0 is white.
    void quad(Rect pixels, Vec2 uvTopLeft, Vec2 uvBottomRight, Color colour, uint32_t texture = 0);
    /// A plain rectangle of COLOUR.
    void rect(Rect pixels, Color colour) { quad(pixels, {0, 0}, {1, 1}, colour, 0); }
    /// The outline of PIXELS, WIDTH pixels thick, inside it.
    void frame(Rect pixels, float width, Color colour);
    /// A fan around VERTICES[0] through the rest in order, with TEXTURE.
    void fan(const UiVertex* vertices, size_t count, uint32_t texture = 0);
    /// Draws what is gathered.
    void flush();
    /// Draw calls since begin.
    int32_t drawCalls() const { return drawCalls_; }

private:
    void use(uint32_t texture);
    void push(const UiVertex& v) { vertices_.push_back(v); }

    ShaderProgram program_;
    int32_t screenUniform_ = -1;
    uint32_t vao_ = 0, vbo_ = 0, white_ = 0;
    size_t capacity_ = 0;
    std::vector<UiVertex> vertices_;
    uint32_t texture_ = 0;
    int32_t width_ = 0, height_ = 0, drawCalls_ = 0;
};

}  // namespace engine::gfx
