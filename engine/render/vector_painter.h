// Paints simple vector shapes (rectangles with round corners, circles, polygons, lines and arcs) into an image
// with smooth edges, for the user interface's sprites until drawn art replaces them. Coordinates are the
// sprite's own units with y growing downward from the top, as a drawing program shows them.
#pragma once
#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/render/texture_library.h"

namespace engine {

struct VectorShape {
    enum class Kind { Rect, Circle, Polygon, Line, Arc };
    Kind kind = Kind::Rect;
    std::vector<Vec2> points;  // Rect: corner, size; Circle and Arc: centre; Polygon and Line: the corners in order
    float radius = 0.f;        // Rect: corner radius; Circle and Arc: radius
    float fromDegrees = 0.f;   // Arc: clockwise from straight up
    float toDegrees = 360.f;
    std::optional<Color> fill;  // linear colours
    std::optional<Color> stroke;
    float width = 1.f;  // the stroke's (and a line's) width
};

/// Signed distance from P to SHAPE's outline: negative inside (for lines and arcs, from the centre line).
float shapeDistance(const VectorShape& shape, Vec2 p);

/// Paints SHAPES in order over a clear image of SIZE units at SCALE pixels per unit; named NAME.
Texture paintShapes(std::string name, Vec2 size, float scale, const std::vector<VectorShape>& shapes);

}  // namespace engine
