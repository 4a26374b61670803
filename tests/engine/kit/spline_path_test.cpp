/*
 * Checks the curve that SplinePath draws through its control points, taken from its list or, when
 * that is empty, from its child objects. Points can be asked for by a parameter from 0 to 1 or by
 * distance along the curve, and both give world positions. The distance queries rest on a table
 * that is kept between calls, so several tests change the path after a query and ask again. Bad
 * input must give a harmless value and a log entry.
 */
#include "engine/kit/spline_path.h"

#include "tests/engine/kit/kit_test_support.h"

namespace {

using namespace engine;
using kittest::near;

class SplinePathTest : public kittest::KitTest {};

TEST_F(SplinePathTest, TheCurvePassesThroughEveryControlPoint) {
    struct Case {
        bool closed, centripetal;
    };
    // Both flags in all four combinations, because closing the path changes the segments and
    // centripetal changes the curve between points; neither may move it off the points.
    const Case cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    // Uneven on purpose: the second point is 10 from the first, the third only about 1.4 further
    // on.
    const std::vector<Vec3> points = {{0, 0, 0}, {10, 0, 0}, {11, 0, 1}, {11, 5, 20}, {-3, 2, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "closed " << c.closed << ", centripetal " << c.centripetal);
        auto& o = make("Path");
        // Moved and turned, so a result left in local space would not match the world points.
        o.transform().setPosition({100, 0, 0});
        o.transform().setRotation(Quat::euler(0, 90, 0));
        auto& path = o.addComponent<SplinePath>();
        path.points = points;
        path.closed = c.closed;
        path.centripetal = c.centripetal;
        const size_t segments = path.segmentCount();
        // Closing adds a segment from the last point back to the first: 5 points give 5 segments
        // instead of 4.
        EXPECT_EQ(segments, c.closed ? 5u : 4u);
        for (size_t i = 0; i < points.size(); ++i) {
            const Vec3 world = o.transform().transformPoint(points[i]);
            EXPECT_TRUE(near(path.controlPoint(i), world));
            // Each segment takes an equal share of the parameter. The last point, i = 4, is at 4/4
            // = 1 on an open path but at 4/5 = 0.8 on a closed one, where 1 is the first point
            // again.
            EXPECT_TRUE(near(path.point(static_cast<float>(i) / segments), world, 1e-3f)) << "point " << i;
        }
        EXPECT_TRUE(near(path.pointAtDistance(0.f), path.controlPoint(0), 1e-3f));
        const Vec3 end = c.closed ? path.controlPoint(0) : path.controlPoint(4);
        EXPECT_TRUE(near(path.pointAtDistance(path.length()), end, 1e-3f));
        // The curve is never shorter than the polygon through its points.
        float chord = 0;
        // The modulo closes the polygon in the last segment. Local points will do here, as moving
        // and turning the object keeps lengths.
        for (size_t i = 0; i < segments; ++i) chord += distance(points[i], points[(i + 1) % points.size()]);
        EXPECT_GE(path.length(), chord - 1e-3f);
    }
}

TEST_F(SplinePathTest, DistancesAreEvenAlongTheCurve) {
    auto& path = make("Line").addComponent<SplinePath>();
    path.points = {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {10, 0, 0}};  // uneven spacing on a straight line
    EXPECT_NEAR(path.length(), 10.f, 1e-3f);
    // With three segments, using 2.5 / 10 = 0.25 as the parameter would end inside the first one,
    // before x = 2; a true distance lookup gives 2.5.
    for (float d : {0.f, 1.f, 2.5f, 7.f, 10.f}) EXPECT_TRUE(near(path.pointAtDistance(d), {d, 0, 0}, 2e-2f)) << d;
    EXPECT_TRUE(near(path.pointAtDistance(-4.f), {0, 0, 0})) << "an open path stops at its ends";
    EXPECT_TRUE(near(path.pointAtDistance(40.f), {10, 0, 0}));
    EXPECT_TRUE(near(path.tangentAtDistance(5.f), {1, 0, 0}, 1e-3f));

    auto& ring = make("Ring").addComponent<SplinePath>();
    ring.points = {{5, 0, 0}, {0, 0, 5}, {-5, 0, 0}, {0, 0, -5}};
    ring.closed = true;
    const float len = ring.length();
    // The ring's length must lie between about 28.28 for the square and 31.42 for the circle.
    EXPECT_GT(len, 4 * 5 * std::sqrt(2.f)) << "longer than the square through the points";
    EXPECT_LT(len, 2 * kPi * 5) << "shorter than the circle through them";
    // On a closed path 1.25 lengths is one full round plus 0.25.
    EXPECT_TRUE(near(ring.pointAtDistance(len * 1.25f), ring.pointAtDistance(len * 0.25f), 1e-3f)) << "wraps";
    // Equal steps of distance cover equal stretches of curve.
    const int steps = 40;
    for (int i = 0; i < steps; ++i) {
        // Measures straight chords, which over a fortieth of the ring are only about 0.1% shorter
        // than the arc, well within the 2% allowed.
        const float step = distance(ring.pointAtDistance(len * i / steps), ring.pointAtDistance(len * (i + 1) / steps));
        EXPECT_NEAR(step, len / steps, 0.02f * len / steps) << i;
    }
}

TEST_F(SplinePathTest, ChildrenArePointsAndMovesAreFollowed) {
    auto& root = make("Route");
    // The points follow the order of the children, so these run along x from 0 to 10.
    for (float x : {0.f, 5.f, 10.f}) make("P", &root).transform().setLocalPosition({x, 0, 0});
    auto& path = root.addComponent<SplinePath>();
    EXPECT_EQ(path.controlPointCount(), 3u);
    EXPECT_NEAR(path.length(), 10.f, 1e-3f);
    root.children()[2]->transform().setLocalPosition({20, 0, 0});
    EXPECT_NEAR(path.length(), 20.f, 1e-3f) << "a moved point is seen";
    // Doubling the scale turns the 20 units between the outer children into 40.
    root.transform().setLocalScale({2, 2, 2});
    EXPECT_NEAR(path.length(), 40.f, 1e-3f) << "the path's own placement is seen";

    auto& empty = make("Empty").addComponent<SplinePath>();
    EXPECT_EQ(empty.length(), 0.f);
    EXPECT_TRUE(near(empty.pointAtDistance(3.f), {0, 0, 0}));
    // Two queries were made on the empty path, but the complaint appears once.
    EXPECT_EQ(log.count("Empty: SplinePath: points is empty and there are no children"), 1);
    // An index past the end gives the zero vector and a message instead of reading outside the
    // points.
    EXPECT_TRUE(near(path.controlPoint(7), {0, 0, 0}));
    EXPECT_EQ(log.count("Route: SplinePath: control point 7 is outside its 3 points"), 1);
}

// The table is kept while nothing it was built from changed: every kind of change must still be seen.
TEST_F(SplinePathTest, EveryChangeToWhatTheCurveIsMadeOfIsSeen) {
    auto& holder = make("Holder");
    auto& listed = make("Listed").addComponent<SplinePath>();
    listed.points = {{0, 0, 0}, {4, 0, 0}};
    // Each query also fills the table, so the next one would return the old length if the change
    // in between went unnoticed.
    EXPECT_NEAR(listed.length(), 4.f, 1e-3f);
    listed.points[1] = {6, 0, 0};
    EXPECT_NEAR(listed.length(), 6.f, 1e-3f) << "an edited point";
    listed.points.push_back({6, 3, 0});
    // The chords add up to 6 + 3 = 9; the tolerance leaves room for the curve rounding the corner.
    EXPECT_NEAR(listed.length(), 9.f, 0.2f) << "an added point";
    holder.transform().setLocalScale({2, 2, 2});
    // With false the local placement is kept, so the new parent's scale of 2 takes effect and
    // doubles 9 to 18.
    listed.object().setParent(&holder, false);
    EXPECT_NEAR(listed.length(), 18.f, 0.4f) << "a new parent's scale";

    auto& route = make("Route");
    for (float x : {0.f, 5.f, 10.f}) make("P", &route).transform().setLocalPosition({x, 0, 0});
    auto& byChildren = route.addComponent<SplinePath>();
    EXPECT_NEAR(byChildren.length(), 10.f, 1e-3f);
    // Takes out the middle child, leaving those at 0 and 10; with Q at {10, 7, 0} the chords then
    // make 10 + 7 = 17.
    route.children()[1]->setParent(nullptr);
    EXPECT_EQ(byChildren.controlPointCount(), 2u) << "a child taken away";
    make("Q", &route).transform().setLocalPosition({10, 7, 0});
    EXPECT_EQ(byChildren.controlPointCount(), 3u) << "a child added";
    EXPECT_NEAR(byChildren.length(), 17.f, 0.6f) << "a curve a little longer than its two chords";
    // No frame runs between destroy and the count, so the child must drop out at once.
    engine.destroy(*route.children()[0]);
    EXPECT_EQ(byChildren.controlPointCount(), 2u) << "a child being removed counts no more";
}

}  // namespace
