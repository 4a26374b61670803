// A smooth path through control points: a Catmull-Rom curve (centripetal by default, so it neither loops nor
// overshoots at uneven spacing) that passes through every point, open or closed. The points are the `points`
// list (local to this object) or, when that is empty, this object's children in order. Distances along the
// curve come from an arc-length table, rebuilt only when the points or this object's placement change.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

class SplinePath : public Behaviour {
public:
    // Scene data
    std::vector<Vec3> points;        // local to this object; empty: the children are the points
    bool closed = false;             // the last point joins back to the first
    bool centripetal = true;         // else uniform Catmull-Rom
    int32_t samplesPerSegment = 16;  // resolution of the arc-length table

    /// Number of control points.
    size_t controlPointCount();
    /// Control point I in world space; this object's position (logged) when there is no such point.
    Vec3 controlPoint(size_t i);
    /// Number of curve segments (points − 1, or points when closed).
    size_t segmentCount();
    /// The world point at T (0 the start, 1 the end), T spread evenly over the segments, not over the length.
    Vec3 point(float t);
    /// The unit direction of travel at T.
    Vec3 tangent(float t);
    /// Length of the whole curve in world units.
    float length();
    /// The world point DISTANCE along the curve (wrapped when closed, else limited to the ends).
    Vec3 pointAtDistance(float distance);
    /// The unit direction of travel DISTANCE along the curve.
    Vec3 tangentAtDistance(float distance);

    /// The fields and methods scene files and calls by name see.

    static void describe(TypeBuilder<SplinePath>& type);

private:
    bool refresh();
    bool unchanged() const;
    Vec3 evaluate(float param) const;  // param: segment index + fraction
    float paramAtDistance(float distance);
    Vec3 tangentAtParam(float param) const;
    float maxParam() const { return static_cast<float>(segments_); }

    pool::Vector<Vec3> world_;    // control points in world space, as last built
    pool::Vector<Vec3> scratch_;  // this query's control points, compared against world_
    pool::Vector<float> arc_;     // arc length at each table sample
    // What the table was built from, to tell cheaply that nothing moved.
    pool::Vector<Vec3> builtPoints_;
    pool::Vector<const SceneObject*> builtChildren_;
    uint64_t builtStamp_ = 0;
    bool builtFromPoints_ = false;
    size_t segments_ = 0;
    int32_t samples_ = 0;
    bool builtClosed_ = false;
    bool builtCentripetal_ = true;
    bool built_ = false;
    bool reportedEmpty_ = false;
};

}  // namespace engine
