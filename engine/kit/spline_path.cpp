/*
 * Each public query first calls refresh(), which brings world_ and arc_ up to date; the private
 * helpers rely on that. Three scales are in play: t from 0 to 1, param as segment index plus
 * fraction, and distance in world units, which paramAtDistance() turns into param through the
 * arc-length table. When refresh() finds no points, queries fall back to this object's position or
 * forward, or to 0.
 */
#include "engine/kit/spline_path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {

// One Catmull-Rom segment from P1 to P2 at U in [0, 1] (Barry and Goldman's pyramid), with knot spacing
// |Pi+1 − Pi|^ALPHA: 0.5 is centripetal, 0 uniform.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u, float alpha) {
    // The floor keeps coincident points from giving a zero interval, which the divisions below
    // could not take. With alpha 0 each gap is 1.
    auto knot = [alpha](Vec3 a, Vec3 b) { return std::max(std::pow(distance(a, b), alpha), 1e-4f); };
    const float t0 = 0.f;
    const float t1 = t0 + knot(p0, p1);
    const float t2 = t1 + knot(p1, p2);
    const float t3 = t2 + knot(p2, p3);
    // u runs over the middle interval, t1 to t2. At u = 0, a1, a2 and so b1 all come out as p1,
    // which is why the curve passes through its control points.
    const float t = lerpUnclamped(t1, t2, u);
    const Vec3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
    const Vec3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
    const Vec3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
    const Vec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    const Vec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

}  // namespace

// While no transform up to the points was written and the lists are the ones built from, the table stands.
bool SplinePath::unchanged() const {
    if (!built_) return false;
    const Transform& t = transform();
    // The list is compared by value, since it is public and can be edited without any call here.
    // The points are local, so this object's own stamp covers every move.
    if (!points.empty())
        return builtFromPoints_ && t.worldStamp() == builtStamp_ &&
               std::equal(points.begin(), points.end(), builtPoints_.begin(), builtPoints_.end());
    if (builtFromPoints_) return false;
    uint64_t stamp = 0;
    size_t i = 0;
    for (const SceneObject* c : object().children()) {
        if (c->removing()) continue;
        // Comparing in order catches added, removed and swapped children. The stored pointers are
        // compared but not dereferenced, so one left from a destroyed child does no harm here.
        if (i >= builtChildren_.size() || builtChildren_[i] != c) return false;
        // Keeping just the highest stamp relies on a later write giving a higher stamp than those
        // before it.
        stamp = std::max(stamp, c->transform().worldStamp());
        ++i;
    }
    // The count catches children lost from the end: built from four with the last gone, the loop
    // matches three and i stops at 3.
    return i == builtChildren_.size() && stamp == builtStamp_;
}

bool SplinePath::refresh() {
    // The lower bound matters because samples_ is a divisor when the table is built and read.
    const int32_t samples = std::clamp(samplesPerSegment, 1, 1024);
    if (unchanged() && samples == samples_ && closed == builtClosed_ && centripetal == builtCentripetal_) return true;
    scratch_.clear();
    const Transform& t = transform();
    builtChildren_.clear();
    builtFromPoints_ = !points.empty();
    builtStamp_ = 0;
    if (!points.empty()) {
        for (const Vec3& p : points) scratch_.push_back(t.transformPoint(p));
        builtPoints_.assign(points.begin(), points.end());
        builtStamp_ = t.worldStamp();
    } else {
        for (const SceneObject* c : object().children()) {
            if (c->removing()) continue;
            scratch_.push_back(c->transform().position());
            builtChildren_.push_back(c);
            builtStamp_ = std::max(builtStamp_, c->transform().worldStamp());
        }
    }
    if (scratch_.empty()) {
        if (!reportedEmpty_) log::error("{}: SplinePath: points is empty and there are no children", object().path());
        reportedEmpty_ = true;
        // Makes the next query look for points again, and rebuild even if they come back exactly
        // as they were.
        built_ = false;
        return false;
    }
    reportedEmpty_ = false;
    // Something was written but the world points came out equal, for example after a child merely
    // turned. The table is kept, and the records updated above let the next query pass the cheap
    // test.
    if (built_ && scratch_ == world_ && samples == samples_ && closed == builtClosed_ &&
        centripetal == builtCentripetal_)
        return true;
    // Swapping keeps both buffers' storage for later rebuilds.
    world_.swap(scratch_);
    samples_ = samples;
    builtClosed_ = closed;
    builtCentripetal_ = centripetal;
    built_ = true;
    const size_t n = world_.size();
    // Four points make 3 segments when open and 4 when closed; a single point makes none.
    segments_ = n < 2 ? 0 : (closed ? n : n - 1);
    // 3 segments at 16 samples give 49 entries, from 0 up to the full length. With no segments one
    // 0 remains, so arc_.back() stays valid.
    arc_.assign(segments_ * static_cast<size_t>(samples_) + 1, 0.f);
    // evaluate() reads segments_, builtClosed_ and builtCentripetal_, so they have to be set
    // before this.
    Vec3 previous = evaluate(0.f);
    for (size_t i = 1; i < arc_.size(); ++i) {
        const Vec3 p = evaluate(static_cast<float>(i) / static_cast<float>(samples_));
        // Adds straight chords, so the length falls slightly short on bends; more samples bring it
        // closer.
        arc_[i] = arc_[i - 1] + distance(previous, p);
        previous = p;
    }
    return true;
}

Vec3 SplinePath::evaluate(float param) const {
    const size_t n = world_.size();
    if (n == 1 || segments_ == 0) return world_.front();
    param = std::clamp(param, 0.f, maxParam());
    // At the very end, param 3 of 3 segments, the index is held at 2 and u becomes 1, instead of
    // naming a segment that does not exist.
    size_t seg = std::min(static_cast<size_t>(param), segments_ - 1);
    const float u = param - static_cast<float>(seg);
    auto at = [&](ptrdiff_t i) -> Vec3 {
        const ptrdiff_t count = static_cast<ptrdiff_t>(n);
        // % keeps the sign in C++, hence the second step: -1 with 4 points gives -1, then 3, the
        // last point.
        if (builtClosed_) return world_[static_cast<size_t>((i % count + count) % count)];
        // Beyond an open end the curve continues straight: the neighbour is mirrored.
        if (i < 0) return world_[0] * 2.f - world_[1];
        if (i >= count) return world_[n - 1] * 2.f - world_[n - 2];
        return world_[static_cast<size_t>(i)];
    };
    const ptrdiff_t i = static_cast<ptrdiff_t>(seg);
    return catmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), u, builtCentripetal_ ? 0.5f : 0.f);
}

Vec3 SplinePath::tangentAtParam(float param) const {
    if (segments_ == 0) return transform().forward();
    const float h = 1e-3f;
    // Takes the difference across a small step on both sides; at either end of the param range the
    // clamps make it one-sided.
    const float a = std::max(0.f, param - h), b = std::min(maxParam(), param + h);
    Vec3 d = normalized(evaluate(b) - evaluate(a));
    // Without a usable difference, the straight line between the segment's two control points
    // gives the direction; the modulo leads the closing segment back to point 0.
    if (d == Vec3::zero()) {
        const size_t seg = std::min(static_cast<size_t>(std::max(param, 0.f)), segments_ - 1);
        d = normalized(world_[(seg + 1) % world_.size()] - world_[seg]);
    }
    return d == Vec3::zero() ? transform().forward() : d;
}

float SplinePath::paramAtDistance(float d) {
    const float total = arc_.back();
    if (!(total > 0.f)) return 0.f;
    d = builtClosed_ ? repeat(d, total) : std::clamp(d, 0.f, total);
    // Finds the first entry above d; as arc_[0] is 0 and d is not negative, k is at least 1. With
    // 16 samples, arc_[4] = 2, arc_[5] = 3 and d = 2.5, k is 5, frac 0.5 and the result 4.5 / 16 =
    // 0.28125.
    auto it = std::upper_bound(arc_.begin(), arc_.end(), d);
    // No entry lies above d when d equals the full length.
    if (it == arc_.end()) return maxParam();
    const size_t k = static_cast<size_t>(it - arc_.begin());
    const float span = arc_[k] - arc_[k - 1];
    const float frac = span > 0.f ? (d - arc_[k - 1]) / span : 0.f;
    return (static_cast<float>(k - 1) + frac) / static_cast<float>(samples_);
}

size_t SplinePath::controlPointCount() {
    return refresh() ? world_.size() : 0;
}

Vec3 SplinePath::controlPoint(size_t i) {
    if (!refresh()) return transform().position();
    if (i >= world_.size()) {
        log::error("{}: SplinePath: control point {} is outside its {} points", object().path(), i, world_.size());
        return transform().position();
    }
    return world_[i];
}

size_t SplinePath::segmentCount() {
    return refresh() ? segments_ : 0;
}

Vec3 SplinePath::point(float t) {
    if (!refresh()) return transform().position();
    // On a closed path of 4 segments, t = 1.25 wraps to 0.25 and gives param 1; an open path would
    // stop at its end.
    const float param = builtClosed_ ? repeat(t, 1.f) * maxParam() : clamp01(t) * maxParam();
    return evaluate(param);
}

Vec3 SplinePath::tangent(float t) {
    if (!refresh()) return transform().forward();
    const float param = builtClosed_ ? repeat(t, 1.f) * maxParam() : clamp01(t) * maxParam();
    return tangentAtParam(param);
}

float SplinePath::length() {
    return refresh() ? arc_.back() : 0.f;
}

Vec3 SplinePath::pointAtDistance(float d) {
    if (!refresh()) return transform().position();
    return evaluate(paramAtDistance(d));
}

Vec3 SplinePath::tangentAtDistance(float d) {
    if (!refresh()) return transform().forward();
    return tangentAtParam(paramAtDistance(d));
}

// These fields can change at any time without a notice, because refresh() compares them with the
// values last built from.
void SplinePath::describe(TypeBuilder<SplinePath>& type) {
    type.field("points", &SplinePath::points)
        .field("closed", &SplinePath::closed)
        .field("centripetal", &SplinePath::centripetal)
        .field("samplesPerSegment", &SplinePath::samplesPerSegment);
}

}  // namespace engine
