#include "engine/ui/screen.h"

#include "engine/core/log.h"

namespace engine {
namespace {
struct ScreenSize {
    int32_t width = 1280;
    int32_t height = 720;
};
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
    size() = {width, height};
}

Rect Screen::rect() {
    return {0.f, 0.f, static_cast<float>(size().width), static_cast<float>(size().height)};
}

Rect Screen::flipped(Rect r) {
    return {r.x, static_cast<float>(size().height) - r.y - r.height, r.width, r.height};
}

}  // namespace engine
