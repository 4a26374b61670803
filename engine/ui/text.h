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

class Text : public Graphic {
public:
    // Scene data
    std::string text;
    int32_t fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;

    /// Replaces the text (callable by name, for bindings).
    void setText(std::string value) { text = std::move(value); }

    static void describe(TypeBuilder<Text>& type);
};

}  // namespace engine
