// A few lines of plain text in the top left corner on a dark band, for developer read-outs such as the
// frame-time overlay. Its glyphs are generated as quads, so it needs no font file.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/gfx/overlay_pass.h"
#include "engine/gfx/stream_buffer.h"

namespace engine::gfx {

class Programs;

class TextOverlay : public OverlayPass {
public:
    /// Draws with PROGRAMS' overlay program.
    explicit TextOverlay(const Programs& programs);
    ~TextOverlay() override;
    TextOverlay(const TextOverlay&) = delete;
    TextOverlay& operator=(const TextOverlay&) = delete;

    /// Sets the text, '\n' between lines; longer text than kMaxText is cut.
    void setText(std::string_view text);
    /// The glyph scale (2: each glyph pixel is 2 × 2 screen pixels).
    void setScale(float scale) { scale_ = scale; }

    /// Draws the band and the text over FRAME.
    void draw(const FrameInfo& frame) override;

    static constexpr size_t kMaxText = 1024;

private:
    struct Vertex {
        float x, y;
        float colour[4];
    };
    void quad(float x0, float y0, float x1, float y1, const float colour[4]);

    const Programs& programs_;
    char text_[kMaxText + 1] = {};
    float scale_ = 2.f;
    std::vector<char> glyphs_;  // the glyph generator's output, kept between frames
    std::vector<Vertex> vertices_;
    uint32_t vao_ = 0;
    StreamBuffer buffer_;
};

}  // namespace engine::gfx
