// An anchored rectangle: places a user-interface element inside its parent's rectangle (the nearest UiRect up the
// hierarchy) or the screen. Layout space has its origin at the lower left corner and y growing upward.
#pragma once
#include "engine/scene/behaviour.h"
#include "engine/ui/rect.h"

namespace engine {

class UiRect : public Behaviour {
public:
    // Scene data. Anchors and pivot are fractions of the parent's rectangle; the rest are pixels.
    Vec2 anchorMin{0.5f, 0.5f};       // where the lower left corner is anchored
    Vec2 anchorMax{0.5f, 0.5f};       // where the upper right corner is anchored
    Vec2 pivot{0.5f, 0.5f};           // the point of this rectangle that anchoredPosition places
    Vec2 anchoredPosition{0.f, 0.f};  // the pivot's offset from its place between the anchors
    Vec2 sizeDelta{100.f, 100.f};     // the size beyond the anchors' span (the size itself when they meet)

    /// This rectangle in layout units (pixels unless the screen has a reference size).
    Rect rect() const;
    /// This rectangle placed in PARENT (what rect() does with parentRect()).
    Rect rectIn(Rect parent) const;
    /// The rectangle this one is laid out in: the nearest UiRect above it, else the screen.
    Rect parentRect() const;
    /// True when the screen point P lies inside the rectangle.
    bool contains(Vec2 p) const { return rect().contains(p); }

    static void describe(TypeBuilder<UiRect>& type);
};

}  // namespace engine
