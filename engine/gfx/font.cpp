/*
 * Loads a TrueType face, bakes a fixed set of code points into a coverage bitmap, and places texts
 * as quads that point into it. A load() must succeed before bake() yields an atlas. The order of
 * kRanges ties baking to lookup: bake() stores the glyphs in that order and GlyphAtlas::glyph()
 * finds them through glyphIndex(). TextLayout::layout() decodes the text, cuts it into lines and
 * then positions each line in the box.
 */
#include "engine/gfx/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine::gfx {
namespace {

// What the game's texts use: ASCII, Latin-1, dashes, quotes, bullets and ellipsis, arrows, the euro sign, ticks.
struct Range {
    uint32_t first, count;
};
// Each entry is a first code point and a count, so {0x20, 0x5F} ends at 0x7E. The first entry has
// to start at 0x20, because the '?' fallback in glyphIndex() counts from there.
constexpr Range kRanges[] = {{0x20, 0x5F},   {0xA0, 0x60},   {0x2010, 0x18}, {0x20AC, 1},
                             {0x2190, 0x04}, {0x2713, 0x05}, {0xFFFD, 1}};

size_t glyphCount() {
    size_t n = 0;
    for (const Range& r : kRanges) n += r.count;
    return n;
}

// The index of CODEPOINT among the baked glyphs, or of '?'.
size_t glyphIndex(uint32_t codepoint) {
    // Counts the glyphs of the ranges already passed. U+00A1 lies one into the second range, after
    // 95 glyphs, and gets index 96.
    size_t base = 0;
    for (const Range& r : kRanges) {
        if (codepoint >= r.first && codepoint < r.first + r.count) return base + (codepoint - r.first);
        base += r.count;
    }
    return '?' - 0x20;
}

constexpr int32_t kMaxAtlasSide = 4096;

}  // namespace

struct FontFace::Info {
    stbtt_fontinfo font{};
};

// Defined here because destroying the unique_ptr needs the full Info type, which the header only
// declares.
FontFace::FontFace() = default;
FontFace::~FontFace() = default;

// The members are replaced only after the new file has parsed, so a failed load leaves an earlier
// face usable.
bool FontFace::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto info = std::make_unique<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (bytes.size() < 12 || offset < 0 || !stbtt_InitFont(&info->font, bytes.data(), offset)) {
        error = path + " is not a TrueType font";
        return false;
    }
    data_ = std::move(bytes);
    info_ = std::move(info);
    // stbtt keeps a pointer into the bytes: they moved with the vector's buffer, which stays put.
    info_->font.data = data_.data();
    return true;
}

std::unique_ptr<GlyphAtlas> FontFace::bake(int32_t pixelSize) const {
    if (!loaded() || pixelSize < 1) return nullptr;
    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->pixelSize = pixelSize;
    const float scale = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    atlas->ascent = static_cast<float>(ascent) * scale;
    atlas->descent = static_cast<float>(descent) * scale;
    // The descent is negative, so subtracting it adds its depth. The scale maps ascent minus
    // descent to the pixel size: at size 20 a line is 20 pixels plus the scaled gap.
    atlas->lineHeight = static_cast<float>(ascent - descent + gap) * scale;

    // Small sizes are baked at twice the horizontal resolution so glyphs land between pixels without blur.
    const unsigned oversample = pixelSize <= 36 ? 2 : 1;
    const size_t count = glyphCount();
    std::vector<stbtt_packedchar> packed(count);
    // Estimates the starting side from a generous cell per glyph. At size 16 a cell is 22, and 226
    // glyphs at double width need about 241,000 pixels with the margin, so packing starts at 512 ×
    // 512.
    const float cell = static_cast<float>(pixelSize) * 1.25f + 2.f;
    const float area = cell * cell * static_cast<float>(count) * static_cast<float>(oversample);
    int32_t side = 64;
    while (static_cast<float>(side) * static_cast<float>(side) < area * 1.1f && side < kMaxAtlasSide) side *= 2;
    // Packs afresh into a cleared bitmap of twice the side whenever a range did not fit. At
    // kMaxAtlasSide the loop stops and keeps the result either way.
    for (;; side *= 2) {
        atlas->width = atlas->height = side;
        atlas->bitmap.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context pc;
        // A stride of 0 means rows without gaps, and one pixel of padding keeps neighbouring
        // glyphs apart when the atlas is sampled.
        if (!stbtt_PackBegin(&pc, atlas->bitmap.data(), side, side, 0, 1, nullptr)) return nullptr;
        stbtt_PackSetOversampling(&pc, oversample, 1);
        bool ok = true;
        size_t base = 0;
        // The pack call stands to the left of the &&, so the remaining ranges are still packed
        // after one has failed.
        for (const Range& r : kRanges) {
            // A glyph the face lacks packs as empty; that is fine.
            ok = stbtt_PackFontRange(&pc, data_.data(), 0, static_cast<float>(pixelSize), static_cast<int>(r.first),
                                     static_cast<int>(r.count), packed.data() + base) != 0 &&
                 ok;
            base += r.count;
        }
        stbtt_PackEnd(&pc);
        if (ok || side >= kMaxAtlasSide) break;
    }
    atlas->glyphs.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const stbtt_packedchar& p = packed[i];
        // The offsets are in pixels of the requested size, so oversampling widens the bitmap
        // rectangle but not the quad.
        atlas->glyphs[i] = {p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance};
    }
    return atlas;
}

const Glyph& GlyphAtlas::glyph(uint32_t codepoint) const {
    const size_t i = glyphIndex(codepoint);
    return glyphs[i < glyphs.size() ? i : 0];
}

void decodeUtf8(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The leading bits give the number of bytes that follow: 0 for ASCII, 1 for 110, 2 for
        // 1110, 3 for 11110. A stray continuation byte or another lead gives -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        const bool cutOff = extra > 0 && i + static_cast<size_t>(extra) >= n;
        if (extra < 0 || cutOff) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07. For C3 A9 that is
        // 3, then 3 × 64 + 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = s[i + static_cast<size_t>(k)];
            if ((cc & 0xC0) != 0x80) good = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(good ? cp : 0xFFFD);
        // A broken sequence consumes only its lead byte, so decoding picks up again at the next
        // one: C3 41 gives U+FFFD and then 'A'.
        i += good ? static_cast<size_t>(extra) + 1 : 1;
    }
}

void TextLayout::layout(const GlyphAtlas& atlas, std::string_view text, Rect box, TextAlignment align, bool wrap,
                        float lineSpacing, std::vector<PlacedGlyph>& out) {
    out.clear();
    lines_.clear();
    decodeUtf8(text, codepoints_);
    const auto advance = [&](uint32_t cp) { return cp == '\n' ? 0.f : atlas.glyph(cp).advance; };

    // Greedy lines: break at the last space that fits, or inside a word longer than the whole width.
    size_t start = 0;
    // The <= lets an empty text, or one ending in a newline, still make an empty line. There is
    // thus at least one line, which the height formula below relies on.
    while (start <= codepoints_.size()) {
        float width = 0.f, widthAtSpace = 0.f;
        size_t end = start, lastSpace = SIZE_MAX;
        bool hardBreak = false;
        for (; end < codepoints_.size(); ++end) {
            const uint32_t cp = codepoints_[end];
            if (cp == '\n') {
                hardBreak = true;
                break;
            }
            const float w = advance(cp);
            // A space never forces a break, so it may hang past the edge. END > START keeps at
            // least one glyph on a line, so a box narrower than a glyph still makes progress.
            if (wrap && cp != ' ' && width + w > box.width && end > start) {
                // With advances of 10 and a width of 45, "aa bb" overflows at the last b. The line
                // ends at the space with width 20, the space is dropped, and the next line is
                // measured again from the first b.
                if (lastSpace != SIZE_MAX) {
                    lines_.push_back({start, lastSpace, widthAtSpace});
                    start = lastSpace + 1;
                } else {
                    lines_.push_back({start, end, width});
                    start = end;
                }
                break;
            }
            if (cp == ' ') {
                lastSpace = end;
                widthAtSpace = width;
            }
            width += w;
        }
        if (end < codepoints_.size() && !hardBreak) continue;  // wrapped: the next line starts at START
        lines_.push_back({start, end, width});
        if (!hardBreak) break;
        start = end + 1;
    }

    const float lineStep = atlas.lineHeight * lineSpacing;
    // The first line takes the full line height and each further one a step: height 20, spacing
    // 1.5 and three lines make 80.
    const float textHeight = atlas.lineHeight + lineStep * static_cast<float>(lines_.size() - 1);
    float widest = 0.f;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    size_ = {widest, textHeight};

    const int a = static_cast<int>(align);
    // The alignment values must run row by row, left to right: 5 gives column 2 and row 1, which
    // is middle right.
    const int column = a % 3, row = a / 3;  // upper, middle, lower
    float y = box.y;
    if (row == 1) y = box.y + (box.height - textHeight) * 0.5f;
    if (row == 2) y = box.y + box.height - textHeight;
    const float invW = 1.f / static_cast<float>(atlas.width), invH = 1.f / static_cast<float>(atlas.height);
    for (const Line& l : lines_) {
        float x = box.x;
        if (column == 1) x = box.x + (box.width - l.width) * 0.5f;
        if (column == 2) x = box.x + box.width - l.width;
        // Whole pixels for the pen: sharp text at any position.
        x = std::round(x);
        // Only the baseline is rounded, not y itself, so rounding errors do not add up from line
        // to line.
        const float baseline = std::round(y + atlas.ascent);
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = atlas.glyph(codepoints_[i]);
            // Glyphs without pixels, such as the space, make no quad but still move the pen.
            if (g.x1 > g.x0 && g.y1 > g.y0)
                out.push_back({{x + g.left, baseline + g.top, g.right - g.left, g.bottom - g.top},
                               static_cast<float>(g.x0) * invW,
                               static_cast<float>(g.y0) * invH,
                               static_cast<float>(g.x1) * invW,
                               static_cast<float>(g.y1) * invH});
            x += g.advance;
        }
        y += lineStep;
    }
}

}  // namespace engine::gfx
