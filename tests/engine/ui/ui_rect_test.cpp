// Anchored rectangles laid out in the screen and in a parent rectangle.
#include "engine/ui/ui_rect.h"

#include <ostream>

#include "ui_test_support.h"

namespace engine {
// Places rectangles by anchors, pivot and offsets in a 1000 × 500 screen and compares the results,
// with y counted up from the lower left corner. A rectangle's size is its anchor span plus
// sizeDelta, and its pivot lands at the same fraction of that span, moved by anchoredPosition.
// This operator makes failed comparisons readable; it has to stand in the namespace of Rect for
// the test library to find it.
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
}  // namespace engine

namespace {

using namespace engine;

struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

class UiRectTest : public uitest::UiTest {
protected:
    // The screen size is shared by the whole process; the base fixture's destructor sets it back
    // to 1280 × 720.
    UiRectTest() { Screen::setSize(1000, 500); }
    static void place(UiRect& r, const RectCase& c) {
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.anchoredPosition;
        r.sizeDelta = c.sizeDelta;
    }
};

TEST_F(UiRectTest, RectFollowsAnchorsPivotAndOffsetsInTheScreen) {
    const RectCase cases[] = {
        {"fixed size in the centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {450, 225, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 980, 460}},
        {"lower left corner", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {200, 100}, {30, 40, 200, 100}},
        {"upper right, pivot in its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {940, 440, 50, 50}},
        {"a bar across the top", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {0, 420, 1000, 80}},
        {"part of the screen, moved", {.25f, 0}, {.75f, .5f}, {0, 0}, {10, 5}, {0, 0}, {260, 5, 500, 250}},
        {"pivot off centre on a stretched span", {0, 0}, {1, 0}, {.25f, 0}, {0, 0}, {-100, 20}, {25, 0, 900, 20}},
    };
    for (const RectCase& c : cases) {
        auto& r = scene.createObject(c.name).addComponent<UiRect>();
        place(r, c);
        EXPECT_EQ(r.rect(), c.expected) << c.name;
    }
}

TEST_F(UiRectTest, AChildIsLaidOutInTheNearestRectAboveIt) {
    SceneObject& panel = scene.createObject("Panel");
    place(panel.addComponent<UiRect>(), {"", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-200, -100}, {}});
    SceneObject& plain = scene.createObject("Group", &panel);  // no rectangle of its own: skipped
    SceneObject& badge = scene.createObject("Badge", &plain);
    auto& r = badge.addComponent<UiRect>();
    // The panel's upper right corner is (900, 450). Moved by -5 each way and less the size of 40 ×
    // 20, that gives (855, 425).
    place(r, {"", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 20}, {}});
    EXPECT_EQ(r.parentRect(), (Rect{100, 50, 800, 400}));
    EXPECT_EQ(r.rect(), (Rect{855, 425, 40, 20}));
    panel.setActive(false);
    EXPECT_EQ(r.rect(), (Rect{855, 425, 40, 20})) << "layout does not depend on activity";

    Screen::setSize(1200, 600);
    // No frame runs in between: the rectangle follows the new size at once. The panel is now 1000
    // × 500, its corner at (1100, 550).
    EXPECT_EQ(r.rect(), (Rect{1055, 525, 40, 20}));
    EXPECT_TRUE(r.contains({1060, 530}));
    EXPECT_FALSE(r.contains({1000, 530}));
}

TEST_F(UiRectTest, ScreenSizeRejectsNonSizesAndFlipsForDrawing) {
    // Has to exist before the refused call so that its error is counted.
    log::Capture capture;
    Screen::setSize(0, 300);
    EXPECT_EQ(Screen::width(), 1000);
    EXPECT_EQ(capture.errors(), 1);
    // Measures from the other edge: 500 - 20 - 30 = 450. The height still in force is the one from
    // before the refused size.
    EXPECT_EQ(Screen::flipped({10, 20, 100, 30}), (Rect{10, 450, 100, 30}));
}

}  // namespace
