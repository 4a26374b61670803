// TrueType type for the user interface: a face read from its file, glyph atlases baked from it at the pixel sizes
// the interface asks for, and the layout of a text into a rectangle (alignment, wrapping between words, line
// spacing). Everything here is CPU work; the UI pass uploads the atlases.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace engine::gfx {

/// One glyph in an atlas: where it sits in the bitmap, and how it is placed against the pen.
struct Glyph {
    uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;         // bitmap rectangle, y down
    float left = 0, top = 0, right = 0, bottom = 0;  // quad offsets from the pen on the baseline, y down
    float advance = 0;
};

/// A face at one pixel size: an 8-bit coverage bitmap (rows from the top) and its glyphs.
struct GlyphAtlas {
    int32_t pixelSize = 0;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> bitmap;
    float ascent = 0, descent = 0, lineHeight = 0;  // pixels; descent is negative

    /// The glyph of CODEPOINT, or the stand-in ("?") for one the atlas does not hold.
    const Glyph& glyph(uint32_t codepoint) const;

    std::vector<Glyph> glyphs;  // in the order of the baked ranges
};

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Reads the TrueType file PATH; false with why in ERROR.
    bool load(const std::string& path, std::string& error);
    /// True once a face was loaded.
    bool loaded() const { return !data_.empty(); }
    /// Bakes the glyphs the game's texts use at PIXELSIZE; null when the face is not loaded.
    std::unique_ptr<GlyphAtlas> bake(int32_t pixelSize) const;

private:
    struct Info;
    std::vector<uint8_t> data_;
    std::unique_ptr<Info> info_;
};

/// A glyph placed for drawing: its quad in pixels (y down) and its part of the atlas (0..1, y down).
struct PlacedGlyph {
    Rect quad;
    float u0, v0, u1, v1;
};

/// Lays texts out; its buffers are kept between calls, so a steady frame allocates nothing.
class TextLayout {
public:
    /// Places TEXT in BOX (pixels, y down) with ATLAS: aligned as ALIGN, broken between words to fit the width
    /// when WRAP, lines LINESPACING × the face's line height apart. The glyphs go to OUT (cleared first).
    void layout(const GlyphAtlas& atlas, std::string_view text, Rect box, TextAlignment align, bool wrap,
                float lineSpacing, std::vector<PlacedGlyph>& out);
    /// The width of the widest line and the height of the lines the last layout made.
    Vec2 size() const { return size_; }

private:
    struct Line {
        size_t begin, end;  // indices into codepoints_
        float width;
    };
    std::vector<uint32_t> codepoints_;
    std::vector<Line> lines_;
    Vec2 size_{};
};

/// The code points of the UTF-8 text TEXT into OUT (cleared first); a malformed byte reads as U+FFFD.
void decodeUtf8(std::string_view text, std::vector<uint32_t>& out);

}  // namespace engine::gfx
