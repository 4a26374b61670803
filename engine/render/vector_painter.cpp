/*
 * Paints vector shapes into a texture by distance. shapeDistance tells how far a point lies from a
 * shape in layout units, y down: negative inside a rect, circle or polygon, and measured from the
 * centre line for lines and arcs. paintShapes visits the pixels of each shape's box in list order,
 * turns the distance into coverage and blends the colour onto a float canvas. The canvas is
 * rounded to bytes only at the end, so overlapping shapes do not pile up rounding errors.
 */
#include "engine/render/vector_painter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Projects P onto the line and clamps to the ends: from (0, 0) to (10, 0), the point (13, 4) gives
// t = 1 and distance 5. When A equals B, t stays 0 and the result is the distance to A.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float t = len2 > 0.f ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.f, 1.f) : 0.f;
    return length(ap - ab * t);
}

float roundedRect(Vec2 p, Vec2 corner, Vec2 size, float r) {
    const Vec2 half = size * 0.5f;
    const Vec2 centre = corner + half;
    // The rounding cannot exceed half the shorter side, so a large radius gives a pill or a
    // circle.
    r = std::min({r, half.x, half.y});
    const Vec2 q{std::fabs(p.x - centre.x) - half.x + r, std::fabs(p.y - centre.y) - half.y + r};
    const Vec2 out{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    // The first term measures outside the rect, the second inside. At the centre of a 20 × 10 rect
    // with r = 2, q is (-8, -3), and 0 - 3 - 2 = -5, the way to the nearest edge.
    return length(out) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float polygon(Vec2 p, const std::vector<Vec2>& v) {
    if (v.size() < 3) return INFINITY;
    float d = INFINITY;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, segmentDistance(p, v[j], v[i]));
        // Counts edges crossed to the right of P; an odd count means inside. The first test passes
        // only when the two y values differ, so the division has no zero divisor.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

float polyline(Vec2 p, const std::vector<Vec2>& v) {
    if (v.empty()) return INFINITY;
    if (v.size() == 1) return length(p - v[0]);
    float d = INFINITY;
    for (size_t i = 1; i < v.size(); ++i) d = std::min(d, segmentDistance(p, v[i - 1], v[i]));
    return d;
}

// The point at DEGREES clockwise from straight up on the circle about C (y down).
Vec2 onCircle(Vec2 c, float r, float degrees) {
    const float a = degrees * kPi / 180.f;
    return {c.x + r * std::sin(a), c.y - r * std::cos(a)};
}

float arc(Vec2 p, Vec2 c, float r, float from, float to) {
    const Vec2 d = p - c;
    float angle = std::atan2(d.x, -d.y) * 180.f / kPi;  // clockwise from up, −180..180
    // TO below FROM gives no sweep, so an arc over the top is written 350 to 370, not 350 to 10.
    const float span = std::clamp(to - from, 0.f, 360.f);
    float rel = std::fmod(angle - from, 360.f);
    // Brings the angle to 0..360 clockwise from FROM: with FROM at 350, a point at 10 gives -340,
    // then 20.
    if (rel < 0.f) rel += 360.f;
    if (rel <= span) return std::fabs(length(d) - r);
    // Beyond the sweep the nearer end point counts, which rounds the stroke's ends.
    return std::min(length(p - onCircle(c, r, from)), length(p - onCircle(c, r, from + span)));
}

// Where coverage of a shape's edge ends, in pixels: the shape's bounding box grown by the stroke and a pixel.
struct Box {
    float x0, y0, x1, y1;
};

Box bounds(const VectorShape& s) {
    // Starts inside out, so the first point added sets all four sides.
    Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    auto add = [&b](Vec2 p) {
        b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    };
    switch (s.kind) {
        case VectorShape::Kind::Rect:
            if (s.points.size() >= 2) add(s.points[0]), add(s.points[0] + s.points[1]);
            break;
        case VectorShape::Kind::Circle:
        case VectorShape::Kind::Arc:
            if (!s.points.empty())
                add(s.points[0] - Vec2{s.radius, s.radius}), add(s.points[0] + Vec2{s.radius, s.radius});
            break;
        case VectorShape::Kind::Polygon:
        case VectorShape::Kind::Line:
            for (Vec2 p : s.points) add(p);
            break;
    }
    const float grow = s.width + 1.f;
    return {b.x0 - grow, b.y0 - grow, b.x1 + grow, b.y1 + grow};
}

// Straight-alpha "over" in display space, as a drawing program blends.
void blend(float* dst, Color c, float coverage) {
    const float a = c.a * coverage;
    // Also keeps outA above 0 for the division below.
    if (a <= 0.f) return;
    const float outA = a + dst[3] * (1.f - a);
    const float src[3] = {linearToSrgb(c.r), linearToSrgb(c.g), linearToSrgb(c.b)};
    // Dividing by outA keeps the colour unmixed with the clear background: red at half coverage
    // over nothing stays full red with alpha 0.5.
    for (int k = 0; k < 3; ++k) dst[k] = (src[k] * a + dst[k] * dst[3] * (1.f - a)) / outA;
    dst[3] = outA;
}

}  // namespace

float shapeDistance(const VectorShape& s, Vec2 p) {
    switch (s.kind) {
        case VectorShape::Kind::Rect:
            return s.points.size() >= 2 ? roundedRect(p, s.points[0], s.points[1], s.radius) : INFINITY;
        case VectorShape::Kind::Circle:
            return s.points.empty() ? INFINITY : length(p - s.points[0]) - s.radius;
        case VectorShape::Kind::Polygon:
            return polygon(p, s.points);
        case VectorShape::Kind::Line:
            return polyline(p, s.points);
        case VectorShape::Kind::Arc:
            return s.points.empty() ? INFINITY : arc(p, s.points[0], s.radius, s.fromDegrees, s.toDegrees);
    }
    return INFINITY;
}

Texture paintShapes(std::string name, Vec2 size, float scale, const std::vector<VectorShape>& shapes) {
    Texture t;
    t.name = std::move(name);
    // A tiny size still gets one pixel.
    t.width = std::max(1, static_cast<int32_t>(std::lround(size.x * scale)));
    t.height = std::max(1, static_cast<int32_t>(std::lround(size.y * scale)));
    std::vector<float> canvas(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0.f);
    for (const VectorShape& s : shapes) {
        const bool line = s.kind == VectorShape::Kind::Line || s.kind == VectorShape::Kind::Arc;
        const Box b = bounds(s);
        const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(b.x0 * scale)));
        const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(b.y0 * scale)));
        const int32_t x1 = std::min(t.width, static_cast<int32_t>(std::ceil(b.x1 * scale)));
        const int32_t y1 = std::min(t.height, static_cast<int32_t>(std::ceil(b.y1 * scale)));
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                // Samples the pixel's centre, converted back to layout units.
                const Vec2 p{(static_cast<float>(x) + 0.5f) / scale, (static_cast<float>(y) + 0.5f) / scale};
                const float d = shapeDistance(s, p) * scale;  // in pixels, so edges are a pixel soft at any scale
                // Rows are kept from the bottom, as the textures are.
                float* px = &canvas[(static_cast<size_t>(t.height - 1 - y) * static_cast<size_t>(t.width) +
                                     static_cast<size_t>(x)) *
                                    4];
                const float halfWidth = s.width * scale * 0.5f;
                if (line) {
                    const Color c = s.stroke ? *s.stroke : s.fill.value_or(Color::white());
                    // Coverage fades over one pixel about the stroke's edge: with halfWidth 2, a d
                    // of 1.5 gives 1, 2 gives 0.5 and 2.5 gives 0.
                    blend(px, c, std::clamp(0.5f - (d - halfWidth), 0.f, 1.f));
                    continue;
                }
                if (s.fill) blend(px, *s.fill, std::clamp(0.5f - d, 0.f, 1.f));
                // Painted after the fill and centred on the outline, so the inner half of the
                // stroke covers the fill.
                if (s.stroke) blend(px, *s.stroke, std::clamp(0.5f - (std::fabs(d) - halfWidth), 0.f, 1.f));
            }
    }
    t.rgba.resize(canvas.size());
    for (size_t i = 0; i < canvas.size(); ++i)
        t.rgba[i] = static_cast<uint8_t>(std::lround(std::clamp(canvas[i], 0.f, 1.f) * 255.f));
    return t;
}

}  // namespace engine
