/*
 * Pins down the scalar math helpers at the inputs where they are easiest to get wrong: ties,
 * overflow, NaN, zero lengths, angle wrap and clamping. Exact comparison is used where a result
 * must land on a value, and a tolerance of a few float steps where rounding is expected.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace engine;

TEST(Mathf, RoundHalfEvenTiesGoToTheEvenNeighbour) {
    struct Case {
        float in;
        float out;
    };
    // Ties are followed on both sides of zero, with the nearest floats around 2.5 to show that
    // only a true tie goes to even. 8388607.5 lies between an odd and an even whole number and
    // goes up to the even one; above that size floats have no fraction left.
    const Case cases[] = {
        {2.5f, 2.0f},
        {3.5f, 4.0f},
        {-2.5f, -2.0f},
        {-3.5f, -4.0f},
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {-0.5f, 0.0f},
        {-1.5f, -2.0f},
        {2.4999998f, 2.0f},
        {2.5000002f, 3.0f},
        {-1.2f, -1.0f},
        {-1.7f, -2.0f},
        {0.0f, 0.0f},
        {7.0f, 7.0f},
        {8388607.5f, 8388608.0f},
        {16777216.0f, 16777216.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfEven(c.in), c.out) << "roundHalfEven(" << c.in << ")";
        EXPECT_EQ(roundToInt(c.in), static_cast<int32_t>(c.out)) << "roundToInt(" << c.in << ")";
    }
}

// Converting a float outside the int32_t range is undefined in C++, so the limits and NaN have to
// be handled before the cast.
TEST(Mathf, RoundToIntSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(roundToInt(3e9f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(roundToInt(-3e9f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(roundToInt(std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(roundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // Exactly −2^31, the lowest valid value, which a float can hold without rounding.
    EXPECT_EQ(roundToInt(-2147483648.0f), std::numeric_limits<int32_t>::min());
}

TEST(Mathf, RepeatAndPingPongWrap) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // repeat has a period of length, pingPong one of twice the length. With length 2, 5.5 is 1.5
    // into the second pingPong period and still rising, while 2.5 is on the way down: 4 − 2.5 =
    // 1.5.
    const Case cases[] = {
        {0.0f, 2.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 1.0f, 1.0f},  {2.0f, 2.0f, 0.0f, 2.0f},
        {3.0f, 2.0f, 1.0f, 1.0f}, {4.0f, 2.0f, 0.0f, 0.0f},  {5.5f, 2.0f, 1.5f, 1.5f},
        {2.5f, 2.0f, 0.5f, 1.5f}, {-1.0f, 2.0f, 1.0f, 1.0f}, {-3.0f, 2.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(repeat(c.t, c.length), c.repeat) << "repeat(" << c.t << ", " << c.length << ")";
        EXPECT_FLOAT_EQ(pingPong(c.t, c.length), c.pingPong) << "pingPong(" << c.t << ", " << c.length << ")";
    }
    // A tiny negative value rounds to exactly LENGTH in t - floor(t/length)*length; it must still wrap below it.
    EXPECT_EQ(repeat(-1e-8f, 360.0f), 0.0f);
    // A zero length would divide by zero; the agreed result is 0.
    EXPECT_EQ(repeat(5.0f, 0.0f), 0.0f);
}

TEST(Mathf, DeltaAngleIsTheShortSignedTurn) {
    struct Case {
        float a, b, delta;
    };
    // The result lies above −180 and up to 180, so a half turn is +180 in either direction. From
    // 350 to 10 the raw difference of −340 gains a full turn and becomes 20.
    const Case cases[] = {
        {0, 90, 90},   {0, 270, -90},  {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
        {180, 0, 180}, {0, -180, 180}, {720, 30, 30}, {-45, 45, 90},  {90, 90, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(deltaAngle(c.a, c.b), c.delta) << c.a << " -> " << c.b;
}

TEST(Mathf, MoveTowardsStopsAtTheTarget) {
    EXPECT_FLOAT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(moveTowards(10.0f, 0.0f, 3.0f), 7.0f);
    EXPECT_EQ(moveTowards(0.0f, 2.0f, 3.0f), 2.0f);
    EXPECT_EQ(moveTowards(0.0f, -2.0f, 3.0f), -2.0f);
    // Crossing 0/360 the short way, then landing exactly on the (unwrapped) target.
    EXPECT_FLOAT_EQ(moveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_FLOAT_EQ(moveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);
    // The short turn is only 20, less than the step of 30, so the target itself is returned: 10,
    // not 370.
    EXPECT_EQ(moveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);

    float v = 0.0f;
    // Three steps reach about 0.9; the fourth would overshoot and lands on 1 exactly, and the
    // remaining ones must leave it there.
    for (int i = 0; i < 10; ++i) v = moveTowards(v, 1.0f, 0.3f);
    EXPECT_EQ(v, 1.0f);
}

TEST(Mathf, LerpFamilyClampsWhereItShould) {
    EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(lerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(lerpUnclamped(0.0f, 10.0f, -1.0f), -10.0f);
    EXPECT_FLOAT_EQ(inverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    // A reversed range works too: (15 − 20) / (10 − 20) = 0.5.
    EXPECT_FLOAT_EQ(inverseLerp(20.0f, 10.0f, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(inverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_EQ(inverseLerp(5.0f, 5.0f, 5.0f), 0.0f);  // no division by zero
    EXPECT_EQ(clamp01(1.5f), 1.0f);
    EXPECT_EQ(clamp(-3, 0, 2), 0);
}

TEST(Mathf, SignAndApproximately) {
    EXPECT_EQ(sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive too.
    EXPECT_EQ(sign(-0.0f), 1.0f);
    EXPECT_EQ(sign(2.0f), 1.0f);
    EXPECT_EQ(sign(-0.001f), -1.0f);

    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(approximately(0.0f, 1e-7f));
    EXPECT_FALSE(approximately(1.0f, 1.001f));
    // Near zero an absolute tolerance takes over, one that accepts 1e-7 but not 1e-4.
    EXPECT_FALSE(approximately(0.0f, 1e-4f));
    // Large magnitudes are compared relatively: one float step apart is "the same".
    EXPECT_TRUE(approximately(1e6f, 1e6f + 0.0625f));
    EXPECT_FALSE(approximately(1e6f, 1e6f + 10.0f));
}
