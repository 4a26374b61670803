/*
 * Builds the primitive meshes and offers checks and recalculation for mesh data. Generators clamp
 * any counts they take, append vertices to a Builder, join them by index and take the finished
 * mesh with its bounds. Round shapes are stacked from rings of consecutive indices, so a neighbour
 * is found by adding one. Normals must be in place before a triangle is added, because the Builder
 * uses them to decide its winding. Line meshes bypass the Builder and index their points directly.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

bool MeshBounds::contains(Vec3 p, float eps) const {
    return p.x >= min.x - eps && p.y >= min.y - eps && p.z >= min.z - eps && p.x <= max.x + eps && p.y <= max.y + eps &&
           p.z <= max.z + eps;
}

size_t Mesh::primitiveCount() const {
    switch (topology) {
        case MeshTopology::Triangles:
            return indices.size() / 3;
        case MeshTopology::LineList:
            return indices.size() / 2;
        case MeshTopology::LineStrip:
            // A strip of n indices draws n - 1 segments; the guard keeps an empty list from
            // wrapping round to a huge unsigned count.
            return indices.size() < 2 ? 0 : indices.size() - 1;
    }
    return 0;
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real point rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    bounds.min = bounds.max = positions.front();
    for (const Vec3& p : positions) {
        bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
        bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
    }
}

void Mesh::recalculateNormals() {
    if (topology != MeshTopology::Triangles) return;
    normals.assign(positions.size(), Vec3{});
    // A trailing incomplete triple is ignored, and a triangle with an index out of range is
    // skipped, so this can run on a mesh that validate rejects.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The unnormalised cross product weighs each face by its area.
        const Vec3 n = cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) n = normalized(n);
}

bool Mesh::validate(std::string_view who) const {
    const size_t n = positions.size();
    auto sized = [&](size_t count, const char* what) {
        if (count == 0 || count == n) return true;
        log::error("{}: mesh {} has {} {} for {} positions", who, name, count, what, n);
        return false;
    };
    // The single & evaluates all three checks, so every mismatched attribute is logged at once; &&
    // would stop at the first.
    bool ok = sized(normals.size(), "normals") & sized(uvs.size(), "uvs") & sized(colours.size(), "colours");
    // Stops at the first bad index, so a broken list logs one line instead of thousands; the
    // whole-number checks below are then not reached.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n) {
            log::error("{}: mesh {} index {} is {}, past its {} positions", who, name, i, indices[i], n);
            return false;
        }
    if (topology == MeshTopology::Triangles && indices.size() % 3 != 0) {
        log::error("{}: mesh {} has {} indices, not a whole number of triangles", who, name, indices.size());
        ok = false;
    }
    if (topology == MeshTopology::LineList && indices.size() % 2 != 0) {
        log::error("{}: mesh {} has {} indices, not a whole number of segments", who, name, indices.size());
        ok = false;
    }
    return ok;
}

namespace {

// Collects one mesh with a normal and uv for every vertex, which keeps the attribute arrays the
// same length. Calling finish moves the mesh out, so it ends the Builder's use.
class Builder {
public:
    explicit Builder(std::string name) { mesh_.name = std::move(name); }

    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.uvs.push_back(uv);
        return static_cast<uint32_t>(mesh_.positions.size() - 1);
    }
    // Winds the triangle so that it faces along its vertex normals: generators need not track winding.
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = mesh_.positions;
        const auto& n = mesh_.normals;
        // A negative dot product means the face points against its normals, and swapping two
        // corners turns it round. For corners (0, 0, 0), (1, 0, 0) and (0, 0, 1) the cross product
        // is (0, -1, 0), so with upward normals b and c are swapped.
        if (dot(cross(p[b] - p[a], p[c] - p[a]), n[a] + n[b] + n[c]) < 0.f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    Mesh finish() {
        mesh_.recalculateBounds();
        return std::move(mesh_);
    }

private:
    Mesh mesh_;
};

// A ring of SEGMENTS + 1 vertices (the seam is doubled for the uvs) at height Y with radius R.
uint32_t ring(Builder& b, int segments, float y, float r, float v, auto normalAt) {
    uint32_t first = 0;
    // One step past the last slice repeats the first position with u = 1 instead of 0; sharing the
    // vertex would squeeze the whole texture backwards into the last slice.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 dir{std::sin(a), 0.f, std::cos(a)};
        const uint32_t id = b.vertex({dir.x * r, y, dir.z * r}, normalAt(dir), {static_cast<float>(i) / segments, v});
        if (i == 0) first = id;
    }
    return first;
}

void bandBetween(Builder& b, uint32_t lower, uint32_t upper, int segments) {
    for (int i = 0; i < segments; ++i) b.quad(lower + i, upper + i, upper + i + 1, lower + i + 1);
}

// The rim gets its own vertices because its normals point along y, unlike the side wall's, which
// gives a hard edge. The uvs lay a disc around (0.5, 0.5).
void cap(Builder& b, int segments, float y, float r, bool up) {
    const Vec3 n = up ? Vec3::up() : Vec3::down();
    const uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = 0;
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const uint32_t id =
            b.vertex({std::sin(a) * r, y, std::cos(a) * r}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        if (i == 0) first = id;
    }
    for (int i = 0; i < segments; ++i) b.triangle(centre, first + i, first + i + 1);
}

// Latitude rows from the top pole (row 0) to the bottom pole; poles get one triangle per slice.
void sphereRows(Builder& b, int segments, int rows, auto rowAt) {
    std::vector<uint32_t> starts;
    starts.reserve(rows + 1);
    for (int r = 0; r <= rows; ++r) {
        auto [y, radius, v, rowNormalY] = rowAt(r);
        const float normalY = rowNormalY;  // a lambda may not capture a structured binding before clang 16
        starts.push_back(ring(b, segments, y, radius, v, [&](Vec3 dir) {
            // The horizontal part that makes the normal unit length: normalY 0.6 gives 0.8. The
            // clamp keeps rounding from handing sqrt a negative number.
            const float s = std::sqrt(std::max(0.f, 1.f - normalY * normalY));
            return Vec3{dir.x * s, normalY, dir.z * s};
        }));
    }
    for (int r = 0; r < rows; ++r) {
        const uint32_t top = starts[r], bottom = starts[r + 1];
        for (int i = 0; i < segments; ++i) {
            // A pole row is a whole ring of radius 0, so a quad there would include a triangle
            // with no area. The tests need at least two rows, or row 0 would hide the bottom
            // pole's case.
            if (r == 0)
                b.triangle(top + i, bottom + i + 1, bottom + i);
            else if (r == rows - 1)
                b.triangle(top + i, top + i + 1, bottom + i);
            else
                b.quad(bottom + i, top + i, top + i + 1, bottom + i + 1);
        }
    }
}

}  // namespace

Mesh makeBox() {
    Builder b("box");
    struct Face {
        Vec3 n, u, v;
    };
    const Face faces[] = {{Vec3::forward(), Vec3::left(), Vec3::up()},  {Vec3::back(), Vec3::right(), Vec3::up()},
                          {Vec3::right(), Vec3::forward(), Vec3::up()}, {Vec3::left(), Vec3::back(), Vec3::up()},
                          {Vec3::up(), Vec3::right(), Vec3::forward()}, {Vec3::down(), Vec3::right(), Vec3::back()}};
    for (const Face& f : faces) {
        const Vec3 c = f.n * 0.5f;
        // The four corners take consecutive indices, so the first one locates the whole face.
        // Corners are not shared between faces, since each face needs its own normal.
        const uint32_t a = b.vertex(c - f.u * 0.5f - f.v * 0.5f, f.n, {0, 0});
        b.vertex(c + f.u * 0.5f - f.v * 0.5f, f.n, {1, 0});
        b.vertex(c + f.u * 0.5f + f.v * 0.5f, f.n, {1, 1});
        b.vertex(c - f.u * 0.5f + f.v * 0.5f, f.n, {0, 1});
        b.quad(a, a + 1, a + 2, a + 3);
    }
    return b.finish();
}

Mesh makeSphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b("sphere");
    sphereRows(b, segments, rings, [&](int r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float y = std::cos(polar);
        return std::array<float, 4>{0.5f * y, 0.5f * std::sin(polar), 1.f - static_cast<float>(r) / rings, y};
    });
    return b.finish();
}

Mesh makeCylinder(int segments) {
    segments = std::max(segments, 3);
    Builder b("cylinder");
    auto outward = [](Vec3 dir) { return dir; };
    const uint32_t bottom = ring(b, segments, -1.f, 0.5f, 0.f, outward);
    const uint32_t top = ring(b, segments, 1.f, 0.5f, 1.f, outward);
    bandBetween(b, bottom, top, segments);
    cap(b, segments, 1.f, 0.5f, true);
    cap(b, segments, -1.f, 0.5f, false);
    return b.finish();
}

Mesh makeCapsule(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    Builder b("capsule");
    // Rows 0..rings are the upper half-sphere (centre y 0.5), rings+1..2·rings+1 the lower one (centre y −0.5);
    // the band between the two equator rows is the straight middle.
    const int rows = 2 * rings + 1;
    sphereRows(b, segments, rows, [&](int r) {
        const bool upper = r <= rings;
        // The lower half repeats the equator step. With rings = 8, rows 8 and 9 both use k = 8, a
        // quarter turn, but sit at y 0.5 and -0.5; row 17 uses k = 16 and reaches the pole at -1.
        const int k = upper ? r : r - 1;
        const float polar = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(rings);
        const float y = std::cos(polar);
        const float centre = upper ? 0.5f : -0.5f;
        const float py = centre + 0.5f * y;
        // v follows height rather than angle, so the straight middle spans v 0.25 to 0.75.
        return std::array<float, 4>{py, 0.5f * std::sin(polar), (py + 1.f) * 0.5f, y};
    });
    return b.finish();
}

Mesh makeCone(int segments) {
    segments = std::max(segments, 3);
    Builder b("cone");
    // The side normal leans up by the slope: radius 0.5 over height 1.
    const float slope = 0.5f;
    // Scales (1, 0.5) to unit length: about 0.894 outward and 0.447 up, at right angles to the
    // side, which runs 0.5 inward for 1 up.
    const float inv = 1.f / std::sqrt(1.f + slope * slope);
    auto side = [&](Vec3 dir) { return Vec3{dir.x * inv, slope * inv, dir.z * inv}; };
    const uint32_t base = ring(b, segments, -0.5f, 0.5f, 0.f, side);
    const uint32_t tip = ring(b, segments, 0.5f, 0.f, 1.f, side);  // one tip per slice keeps the normals smooth
    for (int i = 0; i < segments; ++i) b.triangle(base + i, tip + i, base + i + 1);
    cap(b, segments, -0.5f, 0.5f, false);
    return b.finish();
}

Mesh makePlane(int divisions) {
    divisions = std::max(divisions, 1);
    Builder b("plane");
    const int n = divisions + 1;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const float u = static_cast<float>(x) / divisions, v = static_cast<float>(z) / divisions;
            b.vertex({(u - 0.5f) * 10.f, 0.f, (v - 0.5f) * 10.f}, Vec3::up(), {u, v});
        }
    for (int z = 0; z < divisions; ++z)
        for (int x = 0; x < divisions; ++x) {
            // Vertices are stored row by row, n to a row. With 10 divisions n is 11, so the cell
            // at x 2, z 3 starts at 35 and has corners 35, 36, 47 and 46.
            const uint32_t a = static_cast<uint32_t>(z * n + x);
            b.quad(a, a + 1, a + 1 + n, a + n);
        }
    return b.finish();
}

Mesh makeSeaGrid(int divisions) {
    divisions = std::max(divisions, 2);
    Builder b("seagrid");
    const int n = divisions + 1;
    // Cubic spacing: cells are small at the middle, where the viewer stands, and grow towards the edge, which
    // the fog hides.
    auto place = [&](int i) {
        const float u = static_cast<float>(i) / divisions * 2.f - 1.f;
        // The weights add up to 1, so the edges land at -5 and 5. The linear part keeps the middle
        // cells from shrinking to almost nothing: with 128 divisions they are about 0.008 wide,
        // against about 0.215 at the edge.
        return 5.f * (0.1f * u + 0.9f * u * u * u);
    };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            b.vertex({place(x), 0.f, place(z)}, Vec3::up(),
                     {static_cast<float>(x) / divisions, static_cast<float>(z) / divisions});
    for (int z = 0; z < divisions; ++z)
        for (int x = 0; x < divisions; ++x) {
            const uint32_t a = static_cast<uint32_t>(z * n + x);
            b.quad(a, a + 1, a + 1 + n, a + n);
        }
    return b.finish();
}

Mesh makeQuad() {
    Builder b("quad");
    const Vec3 n = Vec3::back();
    const uint32_t a = b.vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    b.vertex({0.5f, -0.5f, 0}, n, {1, 0});
    b.vertex({0.5f, 0.5f, 0}, n, {1, 1});
    b.vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.quad(a, a + 1, a + 2, a + 3);
    return b.finish();
}

std::span<const std::string_view> primitiveNames() {
    // Static storage keeps the returned span valid after the call.
    static constexpr std::string_view names[] = {"box",  "sphere",    "cylinder",    "capsule", "cone", "plane",
                                                 "quad", "lowsphere", "lowcylinder", "lowcone", "grid"};
    return names;
}

namespace {
// Gives a variant the name it was asked for, since its generator names it after the base shape.
Mesh renamed(Mesh m, std::string_view name) {
    m.name = name;
    return m;
}
}  // namespace

std::optional<Mesh> makePrimitive(std::string_view name) {
    if (name == "box") return makeBox();
    if (name == "sphere") return makeSphere();
    if (name == "cylinder") return makeCylinder();
    if (name == "capsule") return makeCapsule();
    if (name == "cone") return makeCone();
    if (name == "plane") return makePlane();
    if (name == "quad") return makeQuad();
    // Coarse shapes for the faceted look: rocks, hills, trunks, trees; and a fine plane for moving water.
    if (name == "lowsphere") return renamed(makeSphere(8, 6), name);
    if (name == "lowcylinder") return renamed(makeCylinder(8), name);
    if (name == "lowcone") return renamed(makeCone(8), name);
    if (name == "grid") return renamed(makePlane(64), name);
    if (name == "seagrid") return makeSeaGrid(128);
    return std::nullopt;
}

Mesh makeLines(std::span<const Vec3> points, MeshTopology topology, std::span<const Color> colours, Color colour,
               bool closed) {
    Mesh m;
    m.name = "lines";
    m.topology = topology == MeshTopology::Triangles ? MeshTopology::LineList : topology;
    m.positions.assign(points.begin(), points.end());
    m.colours.resize(points.size(), colour);
    for (size_t i = 0; i < points.size() && i < colours.size(); ++i) m.colours[i] = colours[i];
    // Clearing the lowest bit drops an unpaired last point from the indices: 5 points give 4
    // indices and 2 segments. The fifth stays as a vertex and still counts towards the bounds.
    const size_t usable = m.topology == MeshTopology::LineList ? points.size() & ~size_t{1} : points.size();
    m.indices.reserve(usable + 1);
    for (size_t i = 0; i < usable; ++i) m.indices.push_back(static_cast<uint32_t>(i));
    // Three points become 0, 1, 2, 0. With two, closing would draw the same segment again.
    if (closed && m.topology == MeshTopology::LineStrip && points.size() > 2) m.indices.push_back(0);
    m.recalculateBounds();
    return m;
}

}  // namespace engine
