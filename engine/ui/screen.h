// The size of the screen (or window) in pixels, for layout and the immediate-mode GUI. One per process:
// the desktop sets it when the window changes, tests set what they need.
#pragma once
#include <cstdint>

#include "engine/ui/rect.h"

namespace engine {

class Screen {
public:
    /// Width in pixels (1280 until set).
    static int32_t width();
    /// Height in pixels (720 until set).
    static int32_t height();
    /// Sets the size; a width or height below 1 is logged and changes nothing.
    static void setSize(int32_t width, int32_t height);
    /// The whole screen as a rectangle with its lower left corner at the origin.
    static Rect rect();
    /// R, given with y growing upward from the bottom edge (layout), as y growing downward from the top (drawing).
    static Rect flipped(Rect r);
};

}  // namespace engine
