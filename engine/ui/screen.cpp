/*
 * Keeps one size and one optional reference size for the process and derives every conversion from
 * them. Layout has y up and drawing has y down, so conversions between the two both scale and
 * flip.
 */
#include "engine/ui/screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {
struct ScreenSize {
    int32_t width = 1280;
    int32_t height = 720;
    Vec2 reference{0.f, 0.f};
};
// Built on first use, so code running during static initialisation gets the defaults too.
ScreenSize& size() {
    static ScreenSize s;
    return s;
}
}  // namespace

int32_t Screen::width() {
    return size().width;
}
int32_t Screen::height() {
    return size().height;
}

void Screen::setSize(int32_t width, int32_t height) {
    if (width < 1 || height < 1) {
        log::error("screen: size {}x{} is not a size; kept {}x{}", width, height, size().width, size().height);
        return;
    }
    size().width = width;
    size().height = height;
}

Rect Screen::rect() {
    return {0.f, 0.f, static_cast<float>(size().width), static_cast<float>(size().height)};
}

// Being its own inverse, it converts either way: at height 720, y 10 with height 20 becomes 690,
// and 690 becomes 10.
Rect Screen::flipped(Rect r) {
    return {r.x, static_cast<float>(size().height) - r.y - r.height, r.width, r.height};
}

void Screen::setReferenceSize(Vec2 reference) {
    // The negated test also catches NaN, which fails every comparison.
    if (!(reference.x >= 0.f && reference.y >= 0.f) || !std::isfinite(reference.x) || !std::isfinite(reference.y)) {
        log::error("screen: reference size {}x{} is not a size; kept the old one", reference.x, reference.y);
        return;
    }
    // Half a reference (a zero in one direction) would make the scale meaningless: both or none.
    size().reference = reference.x > 0.f && reference.y > 0.f ? reference : Vec2{0.f, 0.f};
}

Vec2 Screen::referenceSize() {
    return size().reference;
}

float Screen::scale() {
    const ScreenSize& s = size();
    // Testing x is enough, as the setter stores both parts positive or both zero.
    if (s.reference.x <= 0.f) return 1.f;
    // The smaller ratio makes the whole reference fit: 1600x720 over 1280x720 gives min(1.25, 1) =
    // 1, so layout is 1600 wide.
    return std::min(static_cast<float>(s.width) / s.reference.x, static_cast<float>(s.height) / s.reference.y);
}

Rect Screen::layoutRect() {
    const float k = scale();
    return {0.f, 0.f, static_cast<float>(size().width) / k, static_cast<float>(size().height) / k};
}

Vec2 Screen::toLayout(Vec2 pixel) {
    const float k = scale();
    return {pixel.x / k, (static_cast<float>(size().height) - pixel.y) / k};
}

Rect Screen::toPixels(Rect layout) {
    const float k = scale();
    // Scaled before flipping, because flipped() measures from the height in pixels.
    return flipped({layout.x * k, layout.y * k, layout.width * k, layout.height * k});
}

}  // namespace engine
