// The immediate-mode horizontal scrollbar without a window.
#include "engine/ui/gui.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;

// Calls horizontalScrollbar without a window and checks the number it returns. That is the passed
// value limited to the span between the two ends, unless dragNextScrollbar or a handler supplies
// another, which is limited as well. Both are set outside the call, so a test that leaves one
// behind would change the next.
const Rect kArea{64, 36, 1152, 648};

TEST(HorizontalScrollbar, ReturnsItsValueLimitedToTheRange) {
    const float cases[][4] = {// value, left, right, returned
                              {0.3f, 0.f, 1.f, 0.3f},
                              {-2.f, 0.f, 1.f, 0.f},
                              {4.f, 0.f, 1.f, 1.f},
                              {4.f, 10.f, 2.f, 4.f},
                              {11.f, 10.f, 2.f, 10.f}};
    for (auto& c : cases) EXPECT_EQ(horizontalScrollbar(kArea, c[0], 0.01f, c[1], c[2]), c[3]) << c[0];
    EXPECT_EQ(horizontalScrollbar(kArea, std::nanf(""), 0.01f, 0.f, 1.f), 0.f);
}

TEST(HorizontalScrollbar, ADraggedValueIsReturnedOnce) {
    dragNextScrollbar(0.8f);
    EXPECT_EQ(horizontalScrollbar(kArea, 0.f, 0.01f, 0.f, 1.f), 0.8f);
    EXPECT_EQ(horizontalScrollbar(kArea, 0.f, 0.01f, 0.f, 1.f), 0.f);
    dragNextScrollbar(3.f);
    EXPECT_EQ(horizontalScrollbar(kArea, 0.f, 0.01f, 0.f, 1.f), 1.f);
}

TEST(HorizontalScrollbar, AHandlerSeesTheCallAndAnswersIt) {
    ScrollbarCall seen;
    setScrollbarHandler([&](const ScrollbarCall& c) {
        seen = c;
        return c.value + 5.f;
    });
    EXPECT_EQ(horizontalScrollbar(kArea, 0.5f, 0.01f, 0.f, 1.f), 1.f);
    EXPECT_EQ(seen.area, kArea);
    EXPECT_EQ(seen.thumbSize, 0.01f);
    dragNextScrollbar(0.25f);
    EXPECT_EQ(horizontalScrollbar(kArea, 0.5f, 0.01f, 0.f, 1.f), 0.25f) << "a dragged value comes first";
    // The handler holds a reference to the local seen, so it must be removed before the test
    // returns.
    setScrollbarHandler({});
    EXPECT_EQ(horizontalScrollbar(kArea, 0.5f, 0.01f, 0.f, 1.f), 0.5f);
}

}  // namespace
