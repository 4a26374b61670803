/*
 * Checks Color's named values, its arithmetic and lerp. Alpha is treated like the other components
 * throughout.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Color, NamedColoursAndArithmetic) {
    EXPECT_EQ((Color{}), (Color::clear() + Color{0, 0, 0, 1}));  // default is opaque black
    EXPECT_EQ(Color::black(), (Color{0, 0, 0, 1}));
    EXPECT_EQ(Color::clear().a, 0.0f);
    // Sums are not clamped: the two opaque alphas add up to 2.
    EXPECT_EQ(Color::red() + Color::green(), (Color{1, 1, 0, 2}));
    EXPECT_EQ(Color::white() - Color::blue(), (Color{1, 1, 0, 0}));
    EXPECT_EQ(Color::white() * 0.5f, 0.5f * Color::white());
    EXPECT_EQ(Color::yellow() * Color::gray(), (Color{0.5f, 0.5f, 0, 1}));
    EXPECT_NE(Color::red(), Color::green());
    EXPECT_FLOAT_EQ(grayscale(Color::white()), 1.0f);
    EXPECT_FLOAT_EQ(grayscale(Color::gray()), 0.5f);
}

TEST(Color, LerpClampsT) {
    const Color a = Color::black(), b{1, 0.5f, 0.25f, 0};
    // Alpha blends as well, from 1 to 0, so it is 0.5 half way.
    EXPECT_EQ(lerp(a, b, 0.5f), (Color{0.5f, 0.25f, 0.125f, 0.5f}));
    EXPECT_EQ(lerp(a, b, 2.0f), b);
    EXPECT_EQ(lerp(a, b, -1.0f), a);
}
