// Mesh data: vertex attributes, an index list and its topology, and bounds; plus the primitive shapes.
// Front faces wind so that cross(b - a, c - a) points out of the surface (clockwise seen from the front).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace engine {

/// How the index list is read: triangles, separate segments (each index pair), or one connected polyline.
enum class MeshTopology { Triangles, LineList, LineStrip };

/// An axis-aligned box in the mesh's own space.
struct MeshBounds {
    Vec3 min{}, max{};

    /// The middle of the box.
    Vec3 centre() const { return (min + max) * 0.5f; }
    /// The full edge lengths.
    Vec3 size() const { return max - min; }
    /// Half the edge lengths.
    Vec3 extents() const { return size() * 0.5f; }
    /// True when P lies inside or on the box (with a small tolerance).
    bool contains(Vec3 p, float eps = 1e-5f) const;
};

struct Mesh {
    std::string name;
    MeshTopology topology = MeshTopology::Triangles;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;   // empty or one per position
    std::vector<Vec2> uvs;       // empty or one per position
    std::vector<Color> colours;  // empty or one per position
    std::vector<uint32_t> indices;
    MeshBounds bounds;

    /// Number of positions.
    size_t vertexCount() const { return positions.size(); }
    /// Triangles or line segments the index list draws.
    size_t primitiveCount() const;
    /// Fits the bounds to the positions (zero box when there are none).
    void recalculateBounds();
    /// Area-weighted vertex normals from the triangles; line meshes keep their normals.
    void recalculateNormals();
    /// True when the attributes and indices fit together; otherwise logs why, naming WHO, and is false.
    bool validate(std::string_view who) const;
};

/// A 1×1×1 cube around the origin: 24 vertices (4 per face), 36 indices.
Mesh makeBox();
/// A sphere of radius 0.5 from RINGS latitude bands and SEGMENTS longitude slices.
Mesh makeSphere(int segments = 24, int rings = 16);
/// A cylinder of radius 0.5 from y −1 to 1, with caps.
Mesh makeCylinder(int segments = 24);
/// A capsule of radius 0.5 and overall height 2 along y; RINGS bands per half-sphere.
Mesh makeCapsule(int segments = 24, int rings = 8);
/// A cone with a base of radius 0.5 at y −0.5 and its tip at y 0.5, with a base cap.
Mesh makeCone(int segments = 24);
/// A 10×10 ground plane in x and z facing up, split into DIVISIONS × DIVISIONS squares.
Mesh makePlane(int divisions = 10);
/// A 10×10 plane like makePlane, its DIVISIONS × DIVISIONS cells small in the middle and growing towards the
/// edges: a sea that is fine where it is watched from and coarse where fog hides it.
Mesh makeSeaGrid(int divisions = 128);
/// A 1×1 square in x and y facing −z (towards a camera looking along +z).
Mesh makeQuad();
/// The primitive named NAME ("box", "sphere", "cylinder", "capsule", "cone", "plane", "quad"; the coarse
/// "lowsphere", "lowcylinder", "lowcone"; "grid", a plane of 64 × 64 squares; "seagrid"), or nothing.
std::optional<Mesh> makePrimitive(std::string_view name);
/// The names makePrimitive knows.
std::span<const std::string_view> primitiveNames();

/// A line mesh through POINTS: LineList pairs them, LineStrip joins them (and back to the first when CLOSED).
Mesh makeLines(std::span<const Vec3> points, MeshTopology topology, std::span<const Color> colours = {},
               Color colour = Color::white(), bool closed = false);

}  // namespace engine
