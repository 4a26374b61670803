/*
 * Pins the conventions and edge cases of the engine's quaternions: Euler order, composition order,
 * look and from-to construction, blending and stepping. Tests build a rotation one way and compare
 * it with a second construction, or apply it to known vectors and compare the results. Since q and
 * -q turn a vector identically, rotations are mostly compared through sameRotation, while exact
 * equality is kept for results that must not carry rounding, such as identity fallbacks and the
 * end of a stepped turn. Angles are in degrees throughout, and the frame is left-handed with
 * forward, right and up as the reference axes.
 */
#include "engine/math/quat.h"

#include <gtest/gtest.h>

#include "engine/math/random.h"
#include "tests/engine/math/math_test_util.h"

using namespace engine;
using mathtest::near;
using mathtest::sameRotation;

TEST(Quat, EulerFollowsTheAxisConventions) {
    struct Case {
        Vec3 euler;
        Vec3 in;
        Vec3 out;
    };
    // Right-angle turns keep the expected vectors readable. Take {90, 90, 0} on forward: pitch
    // sends forward to down, and yaw about up leaves down alone. With yaw first, forward would
    // become right, which pitch about right leaves there, so a swapped order fails.
    const Case cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},  // yaw right
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},   // pitch down
        {{-90, 0, 0}, Vec3::forward(), Vec3::up()},
        {{0, 0, 90}, Vec3::up(), Vec3::left()},  // roll
        {{0, 0, 90}, Vec3::forward(), Vec3::forward()},
        // Order: roll first, then pitch, then yaw. Each case below differs if the order is wrong.
        {{90, 90, 0}, Vec3::forward(), Vec3::down()},
        {{0, 90, 90}, Vec3::up(), Vec3::forward()},
        {{90, 0, 90}, Vec3::right(), Vec3::forward()},
        {{90, 90, 90}, Vec3::right(), Vec3::right()},
        {{45, 90, 0}, Vec3::forward(), normalized(Vec3{1, -1, 0})},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(Quat::euler(c.euler) * c.in, c.out)) << "euler" << c.euler << " * " << c.in;
    // The same order written as a product: the rightmost factor acts first, so this is roll 50,
    // then pitch 30, then yaw 40. Unequal angles off the axes expose swapped arguments that the
    // right-angle cases could hide.
    EXPECT_TRUE(sameRotation(
        Quat::euler(30, 40, 50),
        Quat::angleAxis(40, Vec3::up()) * Quat::angleAxis(30, Vec3::right()) * Quat::angleAxis(50, Vec3::forward())));
}

TEST(Quat, EulerAnglesRoundTrip) {
    // Away from straight up/down the angles themselves come back (modulo 360, into [0, 360)).
    for (float x = -85; x <= 85; x += 17)
        for (float y = -350; y <= 350; y += 35)
            for (float z = -170; z <= 180; z += 50) {
                // Pitch stays within ±85 because past ±90 a different triple describes the same
                // rotation and the input could not be recovered. Yaw and roll have no such limit,
                // so yaw runs well past a half turn both ways.
                const Vec3 e = Quat::euler(x, y, z).eulerAngles();
                for (float c : {e.x, e.y, e.z}) {
                    EXPECT_GE(c, 0.0f);
                    EXPECT_LT(c, 360.0f);
                }
                // Inputs may be negative while results are not, so the difference is taken around
                // the circle: pitch -85 comes back as 275, and deltaAngle sees 0 between them.
                EXPECT_NEAR(deltaAngle(e.x, x), 0.0f, 2e-3f) << x << " " << y << " " << z;
                EXPECT_NEAR(deltaAngle(e.y, y), 0.0f, 2e-3f) << x << " " << y << " " << z;
                EXPECT_NEAR(deltaAngle(e.z, z), 0.0f, 2e-3f) << x << " " << y << " " << z;
            }
    // Exact zeros matter here: an angle a hair below zero would wrap to almost 360.
    EXPECT_EQ(Quat::identity().eulerAngles(), Vec3::zero());
    EXPECT_TRUE(near(Quat::euler(-10, -20, -30).eulerAngles(), Vec3{350, 340, 330}, 1e-3f));
}

TEST(Quat, EulerAnglesRebuildTheRotationEvenAtGimbalLock) {
    // Straight up/down yaw and roll share an axis, so only the rotation (not the split) must survive.
    for (float x : {90.0f, -90.0f, 89.999f, 270.0f})
        for (float y : {0.0f, 37.0f, -120.0f})
            for (float z : {0.0f, 15.0f, 200.0f}) {
                const Quat q = Quat::euler(x, y, z);
                // At pitch 90 a yaw of 37 with roll 15 can come back as another pair with the same
                // combined turn, so comparing angles would fail on a correct answer. 89.999 probes
                // the edge of the special case, and 270 is -90 in another spelling.
                EXPECT_TRUE(sameRotation(Quat::euler(q.eulerAngles()), q, 1e-4f)) << x << " " << y << " " << z;
            }
    // A fixed seed makes the 500 rotations identical on each run, so a failure can be reproduced.
    Random rng(7);
    for (int i = 0; i < 500; ++i) {
        const Quat q =
            normalized(Quat{rng.range(-1.f, 1.f), rng.range(-1.f, 1.f), rng.range(-1.f, 1.f), rng.range(-1.f, 1.f)});
        EXPECT_TRUE(sameRotation(Quat::euler(q.eulerAngles()), q, 1e-4f)) << q;
    }
}

TEST(Quat, AngleAxisNormalisesAndIgnoresAZeroAxis) {
    EXPECT_TRUE(sameRotation(Quat::angleAxis(90, Vec3{0, 5, 0}), Quat::angleAxis(90, Vec3::up())));
    // A zero axis has no direction to normalise, so the angle is dropped and the result is exactly
    // identity rather than NaN.
    EXPECT_EQ(Quat::angleAxis(90, Vec3::zero()), Quat::identity());
    // A quaternion stores half the angle: 360 becomes 180, whose cosine is -1, so the result sits
    // near -identity and a componentwise comparison would reject it.
    EXPECT_TRUE(sameRotation(Quat::angleAxis(360, Vec3::up()), Quat::identity()));  // -identity counts
}

TEST(Quat, ProductComposesRightToLeftAndInverseUndoes) {
    const Quat yaw = Quat::angleAxis(90, Vec3::up());
    const Quat pitch = Quat::angleAxis(90, Vec3::right());
    EXPECT_TRUE(near((yaw * pitch) * Vec3::forward(), yaw * (pitch * Vec3::forward())));
    // Pitch acts first and takes forward to down, which yaw cannot move. In the swapped product
    // below, yaw takes forward to right, which pitch cannot move.
    EXPECT_TRUE(near((yaw * pitch) * Vec3::forward(), Vec3::down()));
    EXPECT_TRUE(near((pitch * yaw) * Vec3::forward(), Vec3::right()));

    const Quat q = Quat::euler(20, -75, 130);
    const Vec3 v{1, -2, 3};
    EXPECT_TRUE(near(inverse(q) * (q * v), v));
    EXPECT_TRUE(sameRotation(q * inverse(q), Quat::identity()));
    EXPECT_NEAR(length(q * v), length(v), 1e-5f);
    // Inverse of a non-unit quaternion still undoes it as a quaternion product.
    const Quat big{0, 2, 0, 2};
    // The squared length of big is 8, so the conjugate alone would leave a product of length 8; a
    // true inverse also divides by that 8.
    EXPECT_TRUE(sameRotation(big * inverse(big), Quat::identity()));
    // Zero has no inverse, and dividing by its squared length would give NaN, so identity is the
    // agreed fallback.
    EXPECT_EQ(inverse(Quat{0, 0, 0, 0}), Quat::identity());
}

TEST(Quat, AngleBetweenRotations) {
    const Quat a = Quat::angleAxis(30, Vec3{1, 1, 0});
    EXPECT_NEAR(angle(Quat::identity(), a), 30.0f, 1e-4f);
    EXPECT_NEAR(angle(a, Quat::identity()), 30.0f, 1e-4f);
    EXPECT_NEAR(angle(a, -a), 0.0f, 1e-5f);  // same rotation, other sign
    EXPECT_NEAR(angle(Quat::identity(), Quat::angleAxis(180, Vec3::up())), 180.0f, 1e-4f);
    // The angle is the shorter way round, so it never exceeds 180: a 270 turn counts as 90 the
    // other way.
    EXPECT_NEAR(angle(Quat::identity(), Quat::angleAxis(270, Vec3::up())), 90.0f, 1e-4f);
    // The half angle is 0.005 degrees, whose cosine differs from 1 by about 4e-9. A float rounds
    // that to 1, so an acos of the dot product would report 0 and miss this tolerance.
    EXPECT_NEAR(angle(Quat::identity(), Quat::angleAxis(0.01f, Vec3::up())), 0.01f, 1e-5f);
    EXPECT_TRUE(approxEqual(a, -a, 1e-6f));
    EXPECT_FALSE(approxEqual(a, Quat::identity(), 1e-3f));
}

TEST(Quat, LookRotationPointsForwardAndKeepsUpUpright) {
    struct Case {
        Vec3 forward, up;
    };
    // The inputs need not be unit length or perpendicular. For forward {1, 1, 1} and up {0, 1, 0},
    // removing the forward part leaves {-1/3, 2/3, -1/3}, which is normalised to give the expected
    // up. The last case uses right as up, which forces a roll.
    const Case cases[] = {
        {Vec3::forward(), Vec3::up()},    {Vec3::right(), Vec3::up()},  {Vec3::back(), Vec3::up()},
        {Vec3{1, 1, 1}, Vec3::up()},      {Vec3{0, -3, 1}, Vec3::up()}, {Vec3{2, 0, 0}, Vec3{0, 1, 1}},
        {Vec3::forward(), Vec3::right()},
    };
    for (const Case& c : cases) {
        const Quat q = Quat::lookRotation(c.forward, c.up);
        const Vec3 f = normalized(c.forward);
        EXPECT_NEAR(std::sqrt(dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(near(q * Vec3::forward(), f)) << c.forward;
        // The rotated up is UP with its forward part removed, so it is as close to UP as it can be.
        EXPECT_TRUE(near(q * Vec3::up(), normalized(projectOnPlane(c.up, f)))) << c.forward << " up " << c.up;
        // Up cross forward gives right in this left-handed frame; the reversed order would expect
        // a mirrored axis.
        EXPECT_TRUE(near(q * Vec3::right(), normalized(cross(c.up, f)))) << c.forward << " up " << c.up;
    }
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::right()), Quat::euler(0, 90, 0)));
    // Down and forward in equal parts is a pitch of +45, since positive pitch looks down.
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3{0, -1, 1}), Quat::euler(45, 0, 0)));
}

TEST(Quat, LookRotationDegenerateInputs) {
    EXPECT_EQ(Quat::lookRotation(Vec3::zero()), Quat::identity());
    EXPECT_EQ(Quat::lookRotation(Vec3::zero(), Vec3::right()), Quat::identity());
    // Forward along (or against) up, or a zero up: still a unit rotation that looks the right way.
    for (const Vec3& f : {Vec3::up(), Vec3::down(), Vec3{0, 5, 0}}) {
        // With up parallel to forward or zero, their cross product gives no right axis, so another
        // one has to be chosen. Only the view direction and unit length are checked here, as the
        // roll is then free.
        for (const Vec3& up : {Vec3::up(), Vec3::zero()}) {
            const Quat q = Quat::lookRotation(f, up);
            EXPECT_NEAR(std::sqrt(dot(q, q)), 1.0f, 1e-5f);
            EXPECT_TRUE(near(q * Vec3::forward(), normalized(f))) << f << " up " << up;
        }
    }
    // Up is twice forward, so the pair is parallel without lying on a main axis, where normalising
    // can leave rounding noise instead of a clean zero.
    EXPECT_TRUE(near(Quat::lookRotation(Vec3{1, 2, 3}, Vec3{2, 4, 6}) * Vec3::forward(), normalized(Vec3{1, 2, 3})));
    EXPECT_TRUE(near(Quat::lookRotation(Vec3{1, 2, 3}, Vec3::zero()) * Vec3::forward(), normalized(Vec3{1, 2, 3})));
    EXPECT_TRUE(near(Quat::lookRotation(Vec3::back(), Vec3::forward()) * Vec3::forward(), Vec3::back()));
    // Straight up or down is reached by pitch alone, so right stays right (no sudden roll or yaw).
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::up()), Quat::euler(-90, 0, 0)));
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::down()), Quat::euler(90, 0, 0)));
}

TEST(Quat, FromToRotationIsTheShortestTurn) {
    struct Case {
        Vec3 from, to;
    };
    const Case cases[] = {
        {Vec3::forward(), Vec3::right()},
        {Vec3{2, 0, 0}, Vec3{0, 0, 7}},
        {Vec3{1, 2, 3}, Vec3{-3, 1, 0.5f}},
        {Vec3::up(), Vec3::up() * 3.0f},
        {Vec3::forward(), Vec3::back()},
        {Vec3::up(), Vec3::down()},
        {Vec3{3, 0, 0}, Vec3{-1, 0, 0}},
        {Vec3{1, 1, 1}, Vec3{-2, -2, -2}},
        // Nearly opposite, off-axis: the cross product is mostly rounding noise here.
        {Vec3{1, 0, 0}, Vec3{-1, 1e-4f, 0}},
        {Vec3{1, 2, 3}, Vec3{-1.0001f, -2, -3}},
        {Vec3{0.3f, -0.7f, 0.2f}, Vec3{-0.3f, 0.70001f, -0.2f}},
    };
    for (const Case& c : cases) {
        const Quat q = Quat::fromToRotation(c.from, c.to);
        EXPECT_NEAR(std::sqrt(dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(near(q * normalized(c.from), normalized(c.to), 2e-5f)) << c.from << " -> " << c.to;
        // Landing on the target is not enough, because an extra twist about it would land there
        // too. Matching the angle between the vectors rules that twist out. For opposite vectors
        // the angle is 180 about whichever perpendicular axis is picked.
        EXPECT_NEAR(angle(Quat::identity(), q), angle(c.from, c.to), 2e-3f) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(Quat::fromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
    EXPECT_EQ(Quat::fromToRotation(Vec3::up(), Vec3::zero()), Quat::identity());
}

TEST(Quat, InterpolationHitsEndpointsAndClamps) {
    const Quat a = Quat::euler(10, 20, 30);
    const Quat b = Quat::euler(-40, 120, 5);
    for (auto blend : {&slerp, &nlerp, &lerp}) {
        EXPECT_TRUE(sameRotation(blend(a, b, 0.0f), a));
        EXPECT_TRUE(sameRotation(blend(a, b, 1.0f), b));
        // A t outside [0, 1] is clamped, so -2 acts as 0 and 5 as 1.
        EXPECT_TRUE(sameRotation(blend(a, b, -2.0f), a));
        EXPECT_TRUE(sameRotation(blend(a, b, 5.0f), b));
        const Quat mid = blend(a, b, 0.5f);
        EXPECT_NEAR(std::sqrt(dot(mid, mid)), 1.0f, 1e-5f);
        EXPECT_NEAR(angle(a, mid), angle(mid, b), 1e-3f);  // symmetric blend lands halfway
    }
}

TEST(Quat, InterpolationTakesTheShorterArc) {
    // 350 degrees about up is -10 degrees; and -q is the same rotation in the other hemisphere.
    const Quat a = Quat::identity();
    for (const Quat& b : {Quat::angleAxis(350, Vec3::up()), -Quat::angleAxis(10, Vec3::up())}) {
        for (auto blend : {&slerp, &nlerp}) {
            const Quat mid = blend(a, b, 0.5f);
            // Both targets are 10 degrees from identity, so halfway is 5. Going the long way to
            // 350 would give 175.
            EXPECT_NEAR(angle(a, mid), angle(a, b) / 2.0f, 1e-3f) << b;
            // The looser tolerance leaves room for nlerp, which does not turn at constant speed;
            // the quarter point is 2.5 degrees only approximately.
            EXPECT_NEAR(angle(a, blend(a, b, 0.25f)), angle(a, b) / 4.0f, 0.05f) << b;
        }
    }
}

TEST(Quat, SlerpMovesAtConstantSpeed) {
    const Quat a = Quat::angleAxis(-20, Vec3{1, 2, 0});
    const Quat b = Quat::angleAxis(100, Vec3{1, 2, 0});  // 120 degrees apart
    // Equal steps of t must give equal angles: 0.25 of 120 degrees is 30.
    for (float t : {0.1f, 0.25f, 0.6f, 0.9f}) EXPECT_NEAR(angle(a, slerp(a, b, t)), 120.0f * t, 1e-2f) << t;
    // Unclamped extrapolates along the same great circle.
    EXPECT_TRUE(sameRotation(slerpUnclamped(a, b, 1.5f), Quat::angleAxis(160, Vec3{1, 2, 0}), 1e-4f));
    // Starting at -20, half of the 120 degree span backwards gives -80, just as 1.5 spans forwards
    // give 160.
    EXPECT_TRUE(sameRotation(slerpUnclamped(a, b, -0.5f), Quat::angleAxis(-80, Vec3{1, 2, 0}), 1e-4f));
    // Nearly equal inputs must not divide by sin(0).
    const Quat c = Quat::angleAxis(1e-3f, Vec3::up());
    const Quat s = slerp(Quat::identity(), c, 0.5f);
    EXPECT_TRUE(std::isfinite(s.w));
    EXPECT_TRUE(sameRotation(s, Quat::angleAxis(5e-4f, Vec3::up())));
}

TEST(Quat, RotateTowardsStepsWithoutOvershooting) {
    const Quat from = Quat::euler(0, 0, 0);
    const Quat to = Quat::euler(30, 95, -10);
    const float total = angle(from, to);
    Quat q = from;
    int steps = 0;
    // The loop leaves early only on exact equality, so a step that merely came close would run on
    // to the cap of 100 and fail the step count below.
    while (!(q == to) && steps < 100) {
        const float before = angle(q, to);
        q = rotateTowards(q, to, 10.0f);
        EXPECT_NEAR(angle(q, to), std::fmax(0.0f, before - 10.0f), 1e-2f);
        ++steps;
    }
    EXPECT_EQ(q, to);  // the last step lands exactly
    // Full steps of 10 degrees plus one shorter final step: a total of 95 would take 10.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(total / 10.0f)));
    EXPECT_EQ(rotateTowards(from, to, 1000.0f), to);
    EXPECT_TRUE(sameRotation(rotateTowards(from, to, 0.0f), from));
}
