/*
 * Gathers quads and fans as plain triangles in one list and sends them to GL with one call per run
 * of equal textures. init comes once, with a context current; then each frame runs begin, the
 * shapes and a last flush, without which the tail of the list is not drawn. A change of texture
 * flushes what was gathered before it, so shapes are painted in the order they were added and
 * later ones cover earlier ones.
 */
#include "engine/gfx/ui_batch.h"

#include <algorithm>

#include "engine/gfx/gl.h"

namespace engine::gfx {
namespace {

// This source is built without the shared helpers, so it does its own gamma encoding of the tint;
// the texture's colour is multiplied in unencoded.
const char* const kUiSource = R"(
uniform vec2 uScreen;  // pixels
#ifdef VERTEX
layout(location = 0) in vec2 aPosition;  // pixels from the top left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = vec4(pow(max(aColour.rgb, vec3(0.0)), vec3(1.0 / 2.2)), aColour.a);
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vUv) * vColour; }
#endif
)";

// Room for 1365 quads of six vertices before either the list or the GL store has to grow.
constexpr size_t kInitialVertices = 8192;

}  // namespace

UiBatch::~UiBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (white_) glDeleteTextures(1, &white_);
}

bool UiBatch::init(GlslDialect dialect, std::string& error) {
    // On failure nothing below has been made, and the zero ids keep the destructor from deleting
    // anything.
    if (!program_.build("ui", kUiSource, dialect, error)) return false;
    screenUniform_ = program_.uniform("uScreen");
    // glUniform1i acts on the current program, hence use first; the sampler's unit is kept by the
    // program and need not be set again.
    program_.use();
    glUniform1i(program_.uniform("uTexture"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    capacity_ = kInitialVertices;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    // One white pixel lets plain shapes share the textured program: white times the tint is the
    // tint.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter wants mipmaps, and without them this texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    vertices_.reserve(kInitialVertices);
    return true;
}

void UiBatch::begin(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    vertices_.clear();
    texture_ = white_;
}

void UiBatch::use(uint32_t texture) {
    if (!texture) texture = white_;
    if (texture != texture_) {
        // The gathered vertices belong to the old texture, so they must go out before texture_
        // changes. With an empty list this costs no draw call.
        flush();
        texture_ = texture;
    }
}

void UiBatch::quad(Rect p, Vec2 uv0, Vec2 uv1, Color c, uint32_t texture) {
    // Dropped before use, so an invisible quad does not break the batch with its texture.
    if (p.width <= 0.f || p.height <= 0.f || c.a <= 0.f) return;
    use(texture);
    const UiVertex a{p.x, p.y, uv0.x, uv0.y, c.r, c.g, c.b, c.a};
    const UiVertex b{p.x + p.width, p.y, uv1.x, uv0.y, c.r, c.g, c.b, c.a};
    const UiVertex d{p.x, p.y + p.height, uv0.x, uv1.y, c.r, c.g, c.b, c.a};
    const UiVertex e{p.x + p.width, p.y + p.height, uv1.x, uv1.y, c.r, c.g, c.b, c.a};
    // Two triangles share the diagonal from a, top left, to e, bottom right.
    push(a), push(b), push(e), push(a), push(e), push(d);
}

void UiBatch::frame(Rect p, float w, Color c) {
    // A width of 3 on a 10 × 4 rectangle becomes 2: the top and bottom strips then fill it, and
    // the sides, left with no height, are dropped by quad.
    w = std::min({w, p.width * 0.5f, p.height * 0.5f});
    rect({p.x, p.y, p.width, w}, c);
    rect({p.x, p.y + p.height - w, p.width, w}, c);
    // The sides stop short of the top and bottom strips, so a see-through colour is not blended
    // twice at the corners.
    rect({p.x, p.y + w, w, p.height - 2.f * w}, c);
    rect({p.x + p.width - w, p.y + w, w, p.height - 2.f * w}, c);
}

void UiBatch::fan(const UiVertex* v, size_t count, uint32_t texture) {
    if (count < 3) return;
    use(texture);
    // Five vertices give three triangles, all sharing v[0].
    for (size_t i = 1; i + 1 < count; ++i) push(v[0]), push(v[i]), push(v[i + 1]);
}

void UiBatch::flush() {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A fresh store each time: the driver need not wait for the draw that still reads the last one.
    capacity_ = std::max(capacity_, vertices_.capacity());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)), vertices_.data());
    // Colour blends by alpha; the framebuffer's own alpha only ever grows, so a screenshot stays opaque.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(screenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
}

}  // namespace engine::gfx
