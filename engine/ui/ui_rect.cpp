/*
 * Lays out rectangles on demand by recursion: rect() asks parentRect(), which asks the nearest
 * UiRect above for its own rect(), until no ancestor has one and the screen's layout rectangle
 * ends the chain. Nothing is cached.
 */
#include "engine/ui/ui_rect.h"

#include "engine/ui/screen.h"

namespace engine {

void UiRect::describe(TypeBuilder<UiRect>& type) {
    type.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta);
}

Rect UiRect::parentRect() const {
    // Layout does not depend on activity: an inactive panel's children still have a place.
    for (const SceneObject* p = object().parent(); p; p = p->parent())
        if (const UiRect* r = p->getComponent<UiRect>()) return r->rect();
    return Screen::layoutRect();
}

Rect UiRect::rect() const {
    return rectIn(parentRect());
}

// In an 800 by 600 parent at (0, 0), the default anchors, pivot and sizeDelta with
// anchoredPosition (10, 0) give lo = hi = (400, 300), size (100, 100), pivotAt (410, 300) and so
// min (360, 250).
Rect UiRect::rectIn(Rect parent) const {
    const Vec2 lo = parent.min() + scale(anchorMin, parent.size());
    const Vec2 hi = parent.min() + scale(anchorMax, parent.size());
    const Vec2 size = (hi - lo) + sizeDelta;
    const Vec2 pivotAt = lo + scale(hi - lo, pivot) + anchoredPosition;
    const Vec2 min = pivotAt - scale(size, pivot);
    return {min.x, min.y, size.x, size.y};
}

}  // namespace engine
