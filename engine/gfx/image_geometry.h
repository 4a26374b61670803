// The geometry of an image: a sprite stretched over a rectangle, cut into nine so its edges keep their size, or
// partly shown by a fill amount (a bar from one edge, or a ring sweeping round its centre).
#pragma once
#include <cstdint>

#include "engine/gfx/ui_batch.h"
#include "engine/ui/image.h"

namespace engine::gfx {

/// A sprite's picture as the drawing sees it.
struct SpriteView {
    uint32_t texture = 0;  // 0: a plain colour
    Vec4 border;           // left, bottom, right, top in pixels on screen
    Vec4 uvBorder;         // the same as fractions of the picture
};

/// SPRITE over PIXELS (y down) in COLOUR, sliced when SLICED and the sprite has a border.
void drawImage(UiBatch& batch, Rect pixels, const SpriteView& sprite, Color colour, bool sliced);
/// The part of SPRITE over PIXELS that FILL (0..1) shows by METHOD from ORIGIN, clockwise or not.
void drawFilled(UiBatch& batch, Rect pixels, const SpriteView& sprite, Color colour, FillMethod method, int32_t origin,
                bool clockwise, float fill);

}  // namespace engine::gfx
