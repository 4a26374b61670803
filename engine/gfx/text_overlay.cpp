/*
 * Turns a stored string into coloured triangles and draws them in one call. setText only copies
 * the characters; draw rebuilds the whole vertex list, the band first so that the letters land on
 * top of it, and then refills the stream buffer. A GL context must be current from construction
 * on, because the buffer member makes its object there, while the vertex array waits for the first
 * draw with text.
 */
#include "engine/gfx/text_overlay.h"

#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cstring>

#include "engine/gfx/gl.h"
#include "engine/gfx/programs.h"

namespace engine::gfx {

TextOverlay::TextOverlay(const Programs& programs) : programs_(programs) {
    glyphs_.resize(kMaxText * 270);  // the generator's worst case per character, with room to spare
}

TextOverlay::~TextOverlay() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void TextOverlay::setText(std::string_view text) {
    // text_ has one byte more than kMaxText, so a text of 1500 characters keeps its first 1024 and
    // still ends in a zero, which the glyph generator needs.
    const size_t n = std::min(text.size(), kMaxText);
    std::memcpy(text_, text.data(), n);
    text_[n] = '\0';
}

void TextOverlay::quad(float x0, float y0, float x1, float y1, const float colour[4]) {
    const Vertex a{x0, y0, {colour[0], colour[1], colour[2], colour[3]}};
    Vertex b = a, c = a, d = a;
    b.x = x1;
    c.x = x1, c.y = y1;
    d.y = y1;
    for (const Vertex& v : {a, b, c, a, c, d}) vertices_.push_back(v);
}

void TextOverlay::draw(const FrameInfo& frame) {
    if (text_[0] == '\0') return;
    vertices_.clear();
    unsigned char white[4] = {255, 255, 255, 255};
    const int quads = stb_easy_font_print(0.f, 0.f, text_, white, glyphs_.data(), static_cast<int>(glyphs_.size()));
    const float margin = 8.f, pad = 6.f;
    const float width = static_cast<float>(stb_easy_font_width(text_)) * scale_;
    const float height = static_cast<float>(stb_easy_font_height(text_)) * scale_;
    const float band[4] = {0.f, 0.f, 0.f, 0.6f};
    // The text starts 8 pixels in and the band reaches 6 further out, so the band begins 2 pixels
    // from the corner.
    quad(margin - pad, margin - pad, margin + width + pad, margin + height + pad, band);
    // Each glyph quad is four vertices of x, y, z and four colour bytes.
    struct Glyph {
        float x, y, z;
        unsigned char c[4];
    };
    const auto* g = reinterpret_cast<const Glyph*>(glyphs_.data());
    const float ink[4] = {1.f, 1.f, 1.f, 1.f};
    for (int q = 0; q < quads; ++q) {
        const Glyph& p0 = g[q * 4];
        // Corners 0 and 2 are opposite, which is enough to describe an upright rectangle.
        const Glyph& p2 = g[q * 4 + 2];
        quad(margin + p0.x * scale_, margin + p0.y * scale_, margin + p2.x * scale_, margin + p2.y * scale_, ink);
    }

    // The attribute pointers remember the buffer object, not its storage, so this setup stays
    // valid when fill later replaces or enlarges the store.
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(float)));
    }
    glBindVertexArray(vao_);
    buffer_.fill(vertices_.data(), vertices_.size() * sizeof(Vertex));
    programs_.overlay.use();
    glUniform2f(programs_.overlayScreen, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
}

}  // namespace engine::gfx
