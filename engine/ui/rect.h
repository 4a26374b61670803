// An axis-aligned rectangle in screen pixels: its corner with the smallest coordinates and its size.
#pragma once
#include "engine/math/vec.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    /// The rectangle spanning MIN to MAX.
    static constexpr Rect fromCorners(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    /// The corner with the smallest coordinates.
    constexpr Vec2 min() const { return {x, y}; }
    /// The corner with the largest coordinates.
    constexpr Vec2 max() const { return {x + width, y + height}; }
    /// Width and height.
    constexpr Vec2 size() const { return {width, height}; }
    /// The middle point.
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// True when P lies inside or on the edge.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    /// Exact comparison.
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
