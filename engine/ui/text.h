// A text label.
#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

/// Where the text sits in its rectangle.
enum class TextAlignment : int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Which face of the font draws the text.
enum class FontStyle : int32_t { Normal, Bold, Italic, BoldAndItalic };

/// What a line longer than the rectangle does: breaks between words, or runs on past the edge.
enum class HorizontalWrap : int32_t { Wrap, Overflow };

class Text : public Graphic {
public:
    // Scene data
    std::string text;
    int32_t fontSize = 14;  // layout units: pixels at the reference size
    TextAlignment alignment = TextAlignment::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    float lineSpacing = 1.f;  // a multiple of the font's own line height

    /// Replaces the text (callable by name, for bindings).
    void setText(std::string value) { text = std::move(value); }

    static void describe(TypeBuilder<Text>& type);
};

}  // namespace engine
