// The immediate-mode GUI: calls made from onGui that draw a control and return what the user did with it.
// Headless nothing is drawn; the desktop installs a handler that draws and reads the pointer, and a test or the
// desktop can give the value the user dragged to.
#pragma once
#include <functional>

#include "engine/ui/rect.h"

namespace engine {

/// One horizontal scrollbar call, as the drawing side receives it (AREA with y growing downward from the top).
struct ScrollbarCall {
    Rect area;
    float value = 0.f;
    float thumbSize = 0.f;
    float leftValue = 0.f;
    float rightValue = 1.f;
};

/// Draws a horizontal scrollbar in AREA and returns its value, limited to the range LEFTVALUE..RIGHTVALUE.
float horizontalScrollbar(Rect area, float value, float thumbSize, float leftValue, float rightValue);

/// Makes the next horizontalScrollbar call return VALUE (limited to its range) instead of its input, once.
void dragNextScrollbar(float value);
/// Routes scrollbars to HANDLER (the desktop); an empty handler goes back to the headless behaviour.
void setScrollbarHandler(std::function<float(const ScrollbarCall&)> handler);

}  // namespace engine
