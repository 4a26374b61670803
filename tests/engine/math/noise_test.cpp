#include "engine/math/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

TEST(Noise, StaysWithinZeroToOneAndVaries) {
    float lo = 1.0f, hi = 0.0f;
    double sum = 0, sumSqr = 0;
    int n = 0;
    for (float y = -300.0f; y < 300.0f; y += 0.37f)
        for (float x = -40.0f; x < 40.0f; x += 0.29f) {
            const float v = perlinNoise(x, y);
            ASSERT_GE(v, 0.0f) << x << ", " << y;
            ASSERT_LE(v, 1.0f) << x << ", " << y;
            lo = std::fmin(lo, v);
            hi = std::fmax(hi, v);
            sum += v;
            sumSqr += double(v) * v;
            ++n;
        }
    const double mean = sum / n;
    EXPECT_NEAR(mean, 0.5, 0.03);
    EXPECT_GT(std::sqrt(sumSqr / n - mean * mean), 0.05);  // a real field, not a constant
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // Far-away and non-finite inputs are still in range.
    EXPECT_EQ(perlinNoise(3e9f, -7e12f), 0.5f);
    EXPECT_EQ(perlinNoise(std::numeric_limits<float>::quiet_NaN(), 0.0f), 0.5f);
}

TEST(Noise, HalfOnEveryLatticePoint) {
    for (int y = -5; y <= 5; ++y)
        for (int x = -5; x <= 5; ++x) EXPECT_EQ(perlinNoise(float(x), float(y)), 0.5f) << x << ", " << y;
}

TEST(Noise, IsContinuousAcrossCells) {
    // No jumps: a small step never moves the value by more than a bounded slope, also across cell edges.
    const float h = 1e-3f;
    float steepest = 0.0f;
    for (float y = -3.0f; y < 3.0f; y += 0.0625f)
        for (float x = -3.0f; x < 3.0f; x += 0.0078125f) {
            const float v = perlinNoise(x, y);
            steepest = std::fmax(steepest, std::fabs(perlinNoise(x + h, y) - v) / h);
            steepest = std::fmax(steepest, std::fabs(perlinNoise(x, y + h) - v) / h);
        }
    EXPECT_LT(steepest, 2.0f);
    EXPECT_GT(steepest, 0.1f);
    for (int k = -3; k <= 3; ++k) {
        const float edge = float(k);
        EXPECT_NEAR(perlinNoise(edge - 1e-4f, 0.3f), perlinNoise(edge + 1e-4f, 0.3f), 1e-3f);
        EXPECT_NEAR(perlinNoise(0.7f, edge - 1e-4f), perlinNoise(0.7f, edge + 1e-4f), 1e-3f);
    }
}

TEST(Noise, SlopeDoesNotJumpAtCellEdges) {
    // Smooth, not just continuous: left and right slopes agree where one cell meets the next.
    const float h = 1e-3f;
    float worst = 0.0f;
    for (int k = -4; k <= 4; ++k)
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            const float e = float(k);
            const float c = perlinNoise(e, t);
            worst = std::fmax(worst, std::fabs((perlinNoise(e + h, t) - c) - (c - perlinNoise(e - h, t))) / h);
            const float d = perlinNoise(t, e);
            worst = std::fmax(worst, std::fabs((perlinNoise(t, e + h) - d) - (d - perlinNoise(t, e - h))) / h);
        }
    EXPECT_LT(worst, 0.02f);
}

TEST(Noise, FieldIsFixed) {
    // Level content is authored against this exact field; same input, same value, every run and build.
    EXPECT_EQ(perlinNoise(12.34f, -5.67f), perlinNoise(12.34f, -5.67f));
    EXPECT_NEAR(perlinNoise(0.5f, 0.5f + 256.0f), perlinNoise(0.5f, 0.5f), 1e-5f);  // repeats every 256
    EXPECT_NE(perlinNoise(0.5f, 0.5f), perlinNoise(1.5f, 0.5f));
}
