// The size of the screen (or window) in pixels, for layout and the immediate-mode GUI. One per process:
// the desktop sets it when the window changes, tests set what they need.
//
// With a reference size set, anchored rectangles are laid out in reference units rather than pixels: the layout
// space keeps the reference size in its smaller proportion and grows in the other, so a 1280×720 layout fills any
// window and keeps its shapes. Without one (the default) a layout unit is a pixel.
#pragma once
#include <cstdint>

#include "engine/math/vec.h"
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

    /// Lays out in units of SIZE (1280×720, say); a zero size goes back to pixels. A size below zero is logged.
    static void setReferenceSize(Vec2 size);
    /// The reference size (zero when layout is in pixels).
    static Vec2 referenceSize();
    /// Pixels per layout unit.
    static float scale();
    /// The whole screen in layout units, lower left corner at the origin.
    static Rect layoutRect();
    /// A point in pixels (y down from the top, as windows give them) in layout units (y up from the bottom).
    static Vec2 toLayout(Vec2 pixel);
    /// A rectangle in layout units in pixels, y growing downward from the top (for drawing).
    static Rect toPixels(Rect layout);
};

}  // namespace engine
