/*
 * Names the label's data fields and setText, so that a binding with a string argument can replace
 * the text while running.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::describe(TypeBuilder<Text>& type) {
    type.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("fontStyle", &Text::fontStyle)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("lineSpacing", &Text::lineSpacing)
        .field<Color>("color", &Text::color)
        .method("setText", &Text::setText);
}

}  // namespace engine
