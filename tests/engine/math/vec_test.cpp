#include "engine/math/vec.h"

#include <gtest/gtest.h>

#include "tests/engine/math/math_test_util.h"

using namespace engine;
using mathtest::near;

TEST(Vec, AxesFormALeftHandedFrame) {
    EXPECT_EQ(cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(cross(Vec3::forward(), Vec3::right()), Vec3::up());
    EXPECT_EQ(-Vec3::up(), Vec3::down());
    EXPECT_EQ(-Vec3::forward(), Vec3::back());
    EXPECT_EQ(-Vec3::right(), Vec3::left());
}

TEST(Vec, ArithmeticAndAggregateInit) {
    Vec3 v{1, 2, 3};
    v += Vec3{1, 1, 1};
    v *= 2.0f;
    v -= Vec3::one();
    v /= 3.0f;
    EXPECT_EQ(v, (Vec3{1, 5.0f / 3.0f, 7.0f / 3.0f}));
    EXPECT_EQ((2.0f * Vec3{1, 2, 3}), (Vec3{1, 2, 3} * 2.0f));
    EXPECT_NE((Vec3{1, 2, 3}), (Vec3{1, 2, 3.0001f}));
    EXPECT_EQ(scale(Vec3{1, 2, 3}, Vec3{4, 5, 6}), (Vec3{4, 10, 18}));
    EXPECT_EQ((Vec2{3, 4} - Vec2{1, 1}) / 2.0f, (Vec2{1, 1.5f}));
    EXPECT_EQ(dot(Vec4{1, 2, 3, 4}, Vec4::one()), 10.0f);
}

TEST(Vec, NormalizedIsUnitOrZero) {
    EXPECT_TRUE(near(normalized(Vec3{3, 0, 4}), Vec3{0.6f, 0, 0.8f}));
    EXPECT_NEAR(length(normalized(Vec3{1e-3f, -2e-3f, 5e-4f})), 1.0f, 1e-6f);
    EXPECT_EQ(normalized(Vec3::zero()), Vec3::zero());
    EXPECT_EQ(normalized(Vec3{1e-7f, 0, 0}), Vec3::zero());
    EXPECT_EQ(normalized(Vec2{0, 0}), Vec2::zero());
    EXPECT_FLOAT_EQ(length(normalized(Vec2{-5, 12})), 1.0f);
    EXPECT_FLOAT_EQ(distance(Vec3{1, 1, 1}, Vec3{1, 4, 5}), 5.0f);
}

TEST(Vec, AngleInDegrees) {
    struct Case {
        Vec3 a, b;
        float deg;
    };
    const Case cases[] = {
        {Vec3::right(), Vec3::up(), 90},
        {Vec3::right(), Vec3::left(), 180},
        {Vec3{2, 0, 0}, Vec3{5, 5, 0}, 45},
        {Vec3::forward(), Vec3::forward() * 3.0f, 0},
        {Vec3::zero(), Vec3::up(), 0},
        {Vec3::up(), Vec3::zero(), 0},
        // Nearly parallel: acos(dot) would round this to 0 or to ~0.03 degrees.
        {Vec3{1, 0, 0}, Vec3{1, 1e-4f, 0}, 1e-4f * kRad2Deg},
    };
    for (const Case& c : cases) EXPECT_NEAR(angle(c.a, c.b), c.deg, 1e-4f) << c.a << " vs " << c.b;
    EXPECT_NEAR(angle(Vec2{1, 0}, Vec2{-1, 1}), 135.0f, 1e-4f);
    EXPECT_EQ(angle(Vec2{0, 0}, Vec2{1, 0}), 0.0f);
}

TEST(Vec, ProjectSplitsAVector) {
    const Vec3 v{3, 4, 5};
    const Vec3 n{0, 2, 0};  // not unit on purpose
    EXPECT_TRUE(near(project(v, n), Vec3{0, 4, 0}));
    EXPECT_TRUE(near(projectOnPlane(v, n), Vec3{3, 0, 5}));
    EXPECT_TRUE(near(project(v, n) + projectOnPlane(v, n), v));
    EXPECT_EQ(project(v, Vec3::zero()), Vec3::zero());
    EXPECT_EQ(projectOnPlane(v, Vec3::zero()), v);

    const Vec3 tilted{1, 2, -1};
    EXPECT_NEAR(dot(projectOnPlane(v, tilted), tilted), 0.0f, 1e-5f);
}

TEST(Vec, LerpClampsButUnclampedExtrapolates) {
    const Vec3 a{0, 0, 0}, b{2, 4, 6};
    EXPECT_EQ(lerp(a, b, 0.5f), (Vec3{1, 2, 3}));
    EXPECT_EQ(lerp(a, b, 3.0f), b);
    EXPECT_EQ(lerp(a, b, -1.0f), a);
    EXPECT_EQ(lerpUnclamped(a, b, 1.5f), (Vec3{3, 6, 9}));
    EXPECT_EQ(lerp(Vec2{0, 0}, Vec2{2, 2}, 7.0f), (Vec2{2, 2}));
}

TEST(Vec, MoveTowardsNeverOvershoots) {
    const Vec3 target{3, 0, 4};
    Vec3 p = Vec3::zero();
    p = moveTowards(p, target, 1.0f);
    EXPECT_TRUE(near(p, Vec3{0.6f, 0, 0.8f}));
    for (int i = 0; i < 10; ++i) {
        const float before = distance(p, target);
        p = moveTowards(p, target, 1.0f);
        EXPECT_LE(distance(p, target), before);
    }
    EXPECT_EQ(p, target);  // lands exactly, not within rounding
    EXPECT_EQ(moveTowards(target, target, 1.0f), target);
    EXPECT_EQ(moveTowards(Vec2{0, 0}, Vec2{0, 0.5f}, 1.0f), (Vec2{0, 0.5f}));
}

TEST(Vec, RotateTowardsTurnsAndScalesByAtMostTheDeltas) {
    // Quarter turn from forward (length 2) towards right (length 5), 0.1 rad and 1 unit per step.
    const Vec3 r = rotateTowards(Vec3::forward() * 2.0f, Vec3::right() * 5.0f, 0.1f, 1.0f);
    EXPECT_NEAR(angle(r, Vec3::forward()) * kDeg2Rad, 0.1f, 1e-5f);
    EXPECT_NEAR(length(r), 3.0f, 1e-5f);
    EXPECT_NEAR(r.y, 0.0f, 1e-6f);  // stays in the plane of the two vectors
    EXPECT_GT(r.x, 0.0f);           // and turns towards the target, not away

    // Large enough deltas reach the target.
    EXPECT_TRUE(near(rotateTowards(Vec3::forward(), Vec3{0, 3, 0}, 2.0f, 5.0f), Vec3{0, 3, 0}));

    // Stepping repeatedly approaches monotonically and ends on the target without passing it.
    const Vec3 target{-1, 2, 0.5f};
    Vec3 v{3, 0, 0};
    float lastAngle = angle(v, target);
    for (int i = 0; i < 100; ++i) {
        v = rotateTowards(v, target, 0.05f, 0.1f);
        const float a = angle(v, target);
        EXPECT_LE(a, lastAngle + 1e-4f);
        lastAngle = a;
    }
    EXPECT_TRUE(near(v, target));
}

TEST(Vec, RotateTowardsHandlesDegenerateDirections) {
    // Exactly opposite: any perpendicular turn is fine, but it must be a turn of the asked size.
    const Vec3 r = rotateTowards(Vec3::forward(), Vec3::back(), 0.5f, 0.0f);
    EXPECT_NEAR(angle(r, Vec3::forward()) * kDeg2Rad, 0.5f, 1e-5f);
    EXPECT_NEAR(length(r), 1.0f, 1e-6f);

    // Same direction: only the length changes.
    EXPECT_TRUE(near(rotateTowards(Vec3::up(), Vec3::up() * 4.0f, 0.1f, 1.0f), Vec3{0, 2, 0}));

    // A zero end has no direction; the vector moves straight instead.
    EXPECT_TRUE(near(rotateTowards(Vec3::zero(), Vec3{0, 0, 3}, 0.1f, 1.0f), Vec3{0, 0, 1}));
    EXPECT_TRUE(near(rotateTowards(Vec3{0, 0, 3}, Vec3::zero(), 0.1f, 1.0f), Vec3{0, 0, 2}));
}
