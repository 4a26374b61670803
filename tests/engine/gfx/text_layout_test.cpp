// Text laid out with the interface's TrueType face: lines broken between words, alignment, and a clear answer
// for bytes that are not UTF-8.
#include <gtest/gtest.h>

#include "engine/gfx/font.h"
#include "engine/gfx/font_files.h"

namespace {

using namespace engine;
using namespace engine::gfx;

// Lays text out with a real font baked at size 24 and checks the positions of the placed glyphs.
// Each test passes the fixture's atlas to one TextLayout, which refills the shared glyph list that
// lines() and the expectations then read. The numbers are compared with measured widths and the
// atlas's line height rather than fixed pixels. One test also feeds broken bytes straight to the
// UTF-8 decoder.
class TextLayoutTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here returns early and keeps the test body from running, so the
    // tests may use atlas without a null check.
    void SetUp() override {
        std::string tried, why;
        const std::string path = findUiFont(FontStyle::Normal, tried);
        if (path.empty()) GTEST_SKIP() << "no " << kUiFontFamily << " (" << kUiFontPackage << "): " << tried;
        ASSERT_TRUE(face.load(path, why)) << why;
        atlas = face.bake(24);
        ASSERT_NE(atlas, nullptr);
    }
    /// The lines of a layout: glyph tops that differ by more than half a line start a new one.
    int lines() const {
        // No glyphs means no lines, otherwise the first glyph opens line one. A blank line places
        // no glyph and so is not counted here.
        int n = glyphs.empty() ? 0 : 1;
        for (size_t i = 1; i < glyphs.size(); ++i)
            if (glyphs[i].quad.y > glyphs[i - 1].quad.y + atlas->lineHeight * 0.5f) ++n;
        return n;
    }
    FontFace face;
    std::unique_ptr<GlyphAtlas> atlas;
    TextLayout layout;
    std::vector<PlacedGlyph> glyphs;
};

TEST_F(TextLayoutTest, LinesBreakBetweenWordsToFitTheWidthUnlessTheTextMayRunOn) {
    const std::string text = "Destroy every enemy drone before the time runs out";
    layout.layout(*atlas, text, {0, 0, 2000, 100}, TextAlignment::UpperLeft, true, 1.f, glyphs);
    EXPECT_EQ(lines(), 1);
    const float oneLine = layout.size().x;
    // The box is the measured one-line width divided by 2.5, so at least three lines are needed
    // whatever the font's metrics are.
    layout.layout(*atlas, text, {0, 0, oneLine / 2.5f, 400}, TextAlignment::UpperLeft, true, 1.f, glyphs);
    EXPECT_GE(lines(), 3);
    EXPECT_LE(layout.size().x, oneLine / 2.5f);
    layout.layout(*atlas, text, {0, 0, oneLine / 2.5f, 400}, TextAlignment::UpperLeft, false, 1.f, glyphs);
    EXPECT_EQ(lines(), 1);
    layout.layout(*atlas, "one\ntwo\n\nfour", {0, 0, 2000, 400}, TextAlignment::UpperLeft, true, 1.f, glyphs);
    EXPECT_EQ(lines(), 3) << "an empty line draws nothing but counts";
    // The layout's height includes the blank line: four line heights, although only three lines
    // hold glyphs.
    EXPECT_NEAR(layout.size().y, atlas->lineHeight * 4.f, 1e-3f);
    layout.layout(*atlas, "Supercalifragilistic", {0, 0, 60, 400}, TextAlignment::UpperLeft, true, 1.f, glyphs);
    EXPECT_GE(lines(), 3) << "a word wider than the box breaks inside it";
}

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInItsBox) {
    const Rect box{100, 50, 400, 200};
    struct Case {
        TextAlignment align;
        float x, y;  // where the text's middle should be, as a fraction of the box
    };
    for (const Case& c : {Case{TextAlignment::MiddleCenter, 0.5f, 0.5f}, Case{TextAlignment::LowerRight, 1.f, 1.f},
                          Case{TextAlignment::UpperLeft, 0.f, 0.f}}) {
        layout.layout(*atlas, "Play", box, c.align, true, 1.f, glyphs);
        ASSERT_FALSE(glyphs.empty());
        const float left = glyphs.front().quad.x, right = glyphs.back().quad.max().x;
        const float width = right - left;
        // The fraction shares out the space left beside the text. With text 60 wide, the left edge
        // is 100 + 340 * 0.5 = 270 when centred and 440 at lower right.
        const float expectLeft = box.x + (box.width - width) * c.x;
        EXPECT_NEAR(left, expectLeft, 3.f) << static_cast<int>(c.align);
        // This is only a lower bound, because a glyph's top normally sits somewhat below the top
        // of its line.
        EXPECT_GE(glyphs.front().quad.y, box.y + (box.height - atlas->lineHeight) * c.y - 1.f);
    }
}

TEST_F(TextLayoutTest, MalformedUtf8ReadsAsReplacementCharactersAndNothingIsLost) {
    std::vector<uint32_t> cps;
    // The literal is split before the second b because a hex escape takes every hex digit that
    // follows, and b is one.
    decodeUtf8(
        "a\xC3\xA9\xFF"
        "b\xE2\x80",
        cps);
    // C3 A9 decodes to E9, and FF can start no sequence, so it gives one replacement. The cut-off
    // E2 80 gives two, one for each byte.
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xE9, 0xFFFD, 'b', 0xFFFD, 0xFFFD}));
    layout.layout(*atlas, "1 \xC2\xB7 12", {0, 0, 400, 100}, TextAlignment::UpperLeft, true, 1.f, glyphs);
    // Six code points give four glyphs, because the two spaces place none.
    EXPECT_EQ(glyphs.size(), 4u) << "the middle dot is a glyph of its own";
}

}  // namespace
