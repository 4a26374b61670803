#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "tests/engine/math/math_test_util.h"

using namespace engine;

namespace {
std::vector<uint32_t> draw(Random& rng, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(rng.next());
    return out;
}
}  // namespace

TEST(Random, SequenceIsPinnedForEveryPlatform) {
    // Recorded replays and seeded levels depend on these exact numbers; they were checked against an
    // independent model of xoshiro128** seeded by splitmix64. Changing them breaks every saved seed.
    struct Case {
        uint32_t seed;
        uint32_t first[4];
    };
    const Case cases[] = {
        {1, {0x650941bau, 0x54d30301u, 0x25d2f321u, 0x3fabdca9u}},
        {0, {0xdec9045du, 0x9a089d75u, 0xab77d362u, 0xc3e16405u}},
        {42, {0x69e85a2au, 0xf843fad0u, 0x0105185fu, 0x8a1f1ea6u}},
    };
    for (const Case& c : cases) {
        Random rng(c.seed);
        for (uint32_t expected : c.first) EXPECT_EQ(rng.next(), expected) << "seed " << c.seed;
    }
    Random byDefault;
    EXPECT_EQ(byDefault.next(), 0x650941bau);  // the default seed is 1
}

TEST(Random, SameSeedSameSequence) {
    Random a(1234), b(1234), c(1235);
    const std::vector<uint32_t> seqA = draw(a, 64);
    EXPECT_EQ(seqA, draw(b, 64));
    EXPECT_NE(seqA, draw(c, 64));  // neighbouring seeds must not collide
    a.seed(1234);
    EXPECT_EQ(draw(a, 64), seqA);  // reseeding restarts the sequence

    // The derived draws consume the sequence identically too.
    Random d(99), e(99);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(d.range(-5.0f, 5.0f), e.range(-5.0f, 5.0f));
        EXPECT_EQ(d.insideUnitCircle(), e.insideUnitCircle());
        EXPECT_EQ(d.range(0, 1000), e.range(0, 1000));
    }
}

TEST(Random, IntRangeExcludesMaxAndCoversEverythingElse) {
    Random rng(5);
    struct Case {
        int32_t min, max;
    };
    const Case cases[] = {{0, 2}, {-3, 4}, {10, 11}, {-7, -2}};
    for (const Case& c : cases) {
        std::vector<int> hits(static_cast<size_t>(c.max - c.min), 0);
        for (int i = 0; i < 2000; ++i) {
            const int32_t v = rng.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++hits[static_cast<size_t>(v - c.min)];
        }
        for (size_t k = 0; k < hits.size(); ++k) EXPECT_GT(hits[k], 0) << c.min + static_cast<int>(k);
    }
    // Over a span of 3 * 2^30 a plain modulo would make the lowest third come up half the time.
    int lowThird = 0;
    for (int i = 0; i < 3000; ++i) lowThird += rng.range(INT32_MIN, 0x40000000) < -0x40000000 ? 1 : 0;
    EXPECT_NEAR(lowThird / 3000.0, 1.0 / 3.0, 0.04);
    EXPECT_EQ(rng.range(5, 5), 5);
    EXPECT_EQ(rng.range(5, -3), 5);
    // The widest range must not overflow while computing the span.
    const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    for (int i = 0; i < 1000; ++i) EXPECT_LT(rng.range(lo, hi), hi);
}

TEST(Random, FloatsStayInsideTheirInclusiveBounds) {
    Random rng(11);
    struct Case {
        float min, max;
    };
    const Case cases[] = {{0.0f, 1.0f}, {0.1f, 0.3f}, {-2.0f, -1.5f}, {5.0f, -5.0f}, {3.0f, 3.0f}, {1e6f, 1e6f + 1}};
    for (const Case& c : cases) {
        const float lo = std::fmin(c.min, c.max), hi = std::fmax(c.min, c.max);
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = rng.range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::fmin(seenLo, v);
            seenHi = std::fmax(seenHi, v);
        }
        // Spread over (nearly) the whole interval, not stuck in part of it.
        EXPECT_LE(seenLo - lo, (hi - lo) * 0.01f);
        EXPECT_LE(hi - seenHi, (hi - lo) * 0.01f);
    }
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = rng.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(Random, BothEndsOfTheFloatRangeAreReachable) {
    // Seeds found by search whose first draw is the largest / smallest raw value.
    constexpr uint32_t kTopSeed = 19333426, kBottomSeed = 3054910;
    EXPECT_EQ(Random(kTopSeed).value(), 1.0f);
    EXPECT_EQ(Random(kBottomSeed).value(), 0.0f);
    // For these bounds min + (max - min) rounds one step above max; the top draw must still be max exactly.
    const float min = -10.0f, max = -3.58899903f;
    EXPECT_EQ(Random(kTopSeed).range(min, max), max);
    EXPECT_EQ(Random(kBottomSeed).range(min, max), min);
    EXPECT_EQ(Random(kTopSeed).range(5.0f, -5.0f), -5.0f);  // reversed bounds work too
}

TEST(Random, PointsInAndOnTheUnitShapes) {
    Random rng(3);
    int quadrants[4] = {};
    double sumSqr = 0;
    for (int i = 0; i < 5000; ++i) {
        const Vec2 p = rng.insideUnitCircle();
        ASSERT_LE(sqrLength(p), 1.0f);
        ++quadrants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)];
        sumSqr += sqrLength(p);

        ASSERT_LE(sqrLength(rng.insideUnitSphere()), 1.0f);
        ASSERT_NEAR(length(rng.onUnitSphere()), 1.0f, 1e-6f);
    }
    for (int q : quadrants) EXPECT_GT(q, 1000);
    // Uniform over the disc, r^2 averages 1/2 (it would be 1/3 if the radius were uniform instead).
    EXPECT_NEAR(sumSqr / 5000, 0.5, 0.02);
}

TEST(Random, OneSharedGenerator) {
    // Qualified: POSIX declares a global random() that a using-directive would make ambiguous.
    EXPECT_EQ(&engine::random(), &engine::random());
    engine::random().seed(77);
    Random local(77);
    EXPECT_EQ(engine::random().next(), local.next());
}
