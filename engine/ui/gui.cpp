/*
 * Answers a scrollbar call from the first source that applies: a value left by dragNextScrollbar,
 * the installed handler, or the value passed in. The result is limited to the bar's range, and one
 * function-local static holds the pending value and the handler for all callers.
 */
#include "engine/ui/gui.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/math/mathf.h"

namespace engine {
namespace {
struct GuiState {
    std::optional<float> dragged;
    std::function<float(const ScrollbarCall&)> handler;
};
GuiState& state() {
    static GuiState s;
    return s;
}

// The bounds may come in either order: limit(12, 10, 0) gives 10. NaN becomes the lower bound.
float limit(float v, float a, float b) {
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    return std::isnan(v) ? lo : clamp(v, lo, hi);
}
}  // namespace

float horizontalScrollbar(Rect area, float value, float thumbSize, float leftValue, float rightValue) {
    GuiState& s = state();
    if (s.dragged) {
        const float v = *s.dragged;
        // Cleared on use, so one drag answers one call.
        s.dragged.reset();
        return limit(v, leftValue, rightValue);
    }
    if (s.handler) return limit(s.handler({area, value, thumbSize, leftValue, rightValue}), leftValue, rightValue);
    return limit(value, leftValue, rightValue);
}

void dragNextScrollbar(float value) {
    state().dragged = value;
}

void setScrollbarHandler(std::function<float(const ScrollbarCall&)> handler) {
    state().handler = std::move(handler);
}

}  // namespace engine
