/*
 * Checks mesh data first and then the components that use it. The plain tests build primitives and
 * line meshes directly and verify counts, bounds, winding, normals and index ranges. The component
 * tests go through an object, where a mesh is found by name or built from points and then kept
 * until its source changes. Comparing the returned pointers shows whether a mesh was reused or
 * rebuilt.
 */
#include "engine/render/mesh.h"

#include "engine/render/line_mesh.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using namespace engine;
using rendertest::near;

TEST(Mesh, PrimitivesHaveTheirSizesCountsAndOutwardFaces) {
    struct Case {
        const char* name;
        size_t vertices, indices;
        Vec3 min, max;
    };
    // The counts are spelled out by construction. A round shape with 24 segments has 25 vertices
    // per ring, because the seam is doubled to carry both ends of the texture. The sphere is 17
    // such rings, with one triangle per segment at each pole and two per segment in the 14 bands
    // between. A cylinder cap has 26 vertices, its ring and a centre, kept apart from the side so
    // that the edge stays sharp. Flat grids have one more vertex than cells along each side.
    const Case cases[] = {
        {"box", 24, 36, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", 17 * 25, 2 * 24 * 3 + 14 * 24 * 6, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", 2 * 25 + 2 * 26, 24 * 6 + 2 * 24 * 3, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"capsule", 18 * 25, 2 * 24 * 3 + 15 * 24 * 6, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"cone", 25 + 25 + 26, 24 * 3 + 24 * 3, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"plane", 11 * 11, 10 * 10 * 6, {-5, 0, -5}, {5, 0, 5}},
        {"quad", 4, 6, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
        {"lowsphere", 7 * 9, 2 * 8 * 3 + 4 * 8 * 6, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"lowcylinder", 2 * 9 + 2 * 10, 8 * 6 + 2 * 8 * 3, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"lowcone", 9 + 9 + 10, 8 * 3 + 8 * 3, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"grid", 65 * 65, 64 * 64 * 6, {-5, 0, -5}, {5, 0, 5}},
        {"seagrid", 129 * 129, 128 * 128 * 6, {-5, 0, -5}, {5, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Mesh> made = makePrimitive(c.name);
        // The optional is read right after this, so a name that makes no mesh has to end the test
        // here.
        ASSERT_TRUE(made);
        const Mesh& m = *made;
        EXPECT_EQ(m.name, c.name);
        EXPECT_EQ(m.topology, MeshTopology::Triangles);
        EXPECT_EQ(m.vertexCount(), c.vertices);
        EXPECT_EQ(m.indices.size(), c.indices);
        EXPECT_TRUE(near(m.bounds.min, c.min, 1e-5f));
        EXPECT_TRUE(near(m.bounds.max, c.max, 1e-5f));
        EXPECT_TRUE(m.validate(c.name));
        ASSERT_EQ(m.normals.size(), m.vertexCount());
        ASSERT_EQ(m.uvs.size(), m.vertexCount());
        for (const Vec3& n : m.normals) EXPECT_NEAR(length(n), 1.f, 1e-4f);
        // Every triangle winds so that its face normal agrees with its vertex normals and points out.
        size_t wrong = 0, degenerate = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                       c3 = m.positions[m.indices[i + 2]];
            // The cross product of two edges follows the winding order, and its length is twice
            // the triangle's area. A length near zero therefore means a collapsed triangle.
            const Vec3 face = cross(b - a, c3 - a);
            if (length(face) < 1e-9f) ++degenerate;
            const Vec3 centre = (a + b + c3) / 3.f;
            const Vec3 vertexNormals =
                m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
            if (dot(face, vertexNormals) <= 0.f) ++wrong;
            // The solids surround the origin, so an outward face points the same way as its own
            // centre. The flat shapes pass through the origin, where that product is 0 whichever
            // way they face, so they rely on the vertex normal test alone.
            const std::string_view flat = c.name;
            if (flat != "plane" && flat != "grid" && flat != "seagrid" && flat != "quad" && dot(face, centre) <= 0.f)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(degenerate, 0u);
    }
    // An unknown name gives an empty optional.
    EXPECT_FALSE(makePrimitive("teapot"));
}

TEST(Mesh, RoundShapesKeepTheirVerticesOnTheSurface) {
    const Mesh sphere = makeSphere();
    for (size_t i = 0; i < sphere.vertexCount(); ++i) {
        EXPECT_NEAR(length(sphere.positions[i]), 0.5f, 1e-5f);
        // With radius 0.5 around the origin, doubling a position gives its unit normal.
        EXPECT_TRUE(near(sphere.normals[i], sphere.positions[i] * 2.f, 1e-4f));
    }
    const Mesh capsule = makeCapsule();
    for (const Vec3& p : capsule.positions) {
        // The top of the capsule at y = 1 clamps to 0.5 and is 0.5 away from it. A point on the
        // straight side keeps its own y and is measured straight out from the axis.
        const Vec3 axis{0, clamp(p.y, -0.5f, 0.5f), 0};  // nearest point of the inner segment
        EXPECT_NEAR(distance(p, axis), 0.5f, 1e-5f) << p;
    }
}

TEST(Mesh, NormalsAndBoundsAreRecalculatedFromThePositions) {
    Mesh m;
    // The fourth point belongs to no triangle. It gets no normal but still stretches the bounds.
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {3, -2, 5}};
    m.indices = {0, 1, 2};
    m.recalculateNormals();
    m.recalculateBounds();
    // The edges are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0, -1), so this
    // winding faces -z.
    EXPECT_TRUE(near(m.normals[0], {0, 0, -1}));
    EXPECT_TRUE(near(m.normals[3], {0, 0, 0})) << "an unused vertex has no normal";
    EXPECT_TRUE(near(m.bounds.min, {0, -2, 0}));
    EXPECT_TRUE(near(m.bounds.max, {3, 1, 5}));

    log::Capture log;
    // Four positions allow indices 0 to 3. The message gives both the place in the index list, 2,
    // and the value found there, 9.
    m.indices = {0, 1, 9};
    EXPECT_FALSE(m.validate("Test"));
    EXPECT_EQ(log.count("Test: mesh  index 2 is 9, past its 4 positions"), 1);
}

TEST(Mesh, LineListsPairPointsWhileStripsJoinThem) {
    const Vec3 pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 2}};
    struct Case {
        MeshTopology topology;
        bool closed;
        size_t points, indices, segments;
        uint32_t lastIndex;
    };
    // A list uses two points per segment, so 4 points make 2 segments. A strip joins neighbours,
    // so 4 points make 3, and closing it adds a fifth index back to point 0 and a fourth segment.
    // A single point still has an index but makes no segment.
    const Case cases[] = {
        {MeshTopology::LineList, false, 4, 4, 2, 3},
        {MeshTopology::LineList, false, 5, 4, 2, 3},  // an odd point out has no partner
        {MeshTopology::LineStrip, false, 4, 4, 3, 3},
        {MeshTopology::LineStrip, true, 4, 5, 4, 0},  // closed: back to the first point
        {MeshTopology::LineStrip, false, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const Mesh m = makeLines(std::span(pts, c.points), c.topology, {}, Color::red(), c.closed);
        SCOPED_TRACE(testing::Message() << c.points << " points, closed " << c.closed);
        EXPECT_EQ(m.topology, c.topology);
        EXPECT_EQ(m.indices.size(), c.indices);
        EXPECT_EQ(m.primitiveCount(), c.segments);
        EXPECT_EQ(m.indices.back(), c.lastIndex);
        // Colours go with points, not segments, so even the odd point without a partner has one.
        EXPECT_EQ(m.colours.size(), c.points);
        EXPECT_EQ(m.colours[0], Color::red());
        EXPECT_TRUE(m.validate("lines"));
    }
    const Mesh m = makeLines(pts, MeshTopology::LineStrip);
    EXPECT_TRUE(near(m.bounds.min, {0, 0, 0}));
    EXPECT_TRUE(near(m.bounds.max, {1, 2, 2}));
}

class MeshComponentTest : public rendertest::RenderTest {};

TEST_F(MeshComponentTest, ALineMeshIsRebuiltOnlyWhenItsPointsChange) {
    auto& lines = make("Rain").addComponent<LineMesh>();
    // The same four points serve both topologies below: 2 segments as a list, 3 as a strip.
    lines.points = {{0, 0, 0}, {0, 10, 0}, {1, 0, 0}, {1, 10, 0}};
    lines.colours = {Color::blue()};
    lines.topology = LineTopology::LineList;
    auto first = lines.mesh();
    EXPECT_EQ(lines.segmentCount(), 2u);
    EXPECT_EQ(first->colours[0], Color::blue());
    EXPECT_EQ(first->colours[1], Color::white()) << "points past the colour list take the line colour";
    // Nothing changed since the first call, so the very same mesh comes back.
    EXPECT_EQ(lines.mesh(), first);

    // Changing the topology counts as a change too, although the points stay as they were.
    lines.topology = LineTopology::LineStrip;
    EXPECT_NE(lines.mesh(), first);
    EXPECT_EQ(lines.segmentCount(), 3u);

    // A procedural line mesh (rain builds one) replaces the points; a triangle mesh is refused.
    Mesh rain = makeLines(std::vector<Vec3>(6), MeshTopology::LineList);
    lines.setMesh(std::make_shared<const Mesh>(rain));
    // Six points in a list make 3 segments, the same number the strip had. The topology check on
    // the next line is what shows that the mesh was replaced.
    EXPECT_EQ(lines.segmentCount(), 3u);
    EXPECT_EQ(lines.mesh()->topology, MeshTopology::LineList);
    lines.setMesh(std::make_shared<const Mesh>(makeQuad()));
    EXPECT_EQ(log.count("Rain: LineMesh: setMesh: quad is a triangle mesh"), 1);
    // A refused mesh leaves the previous one in place.
    EXPECT_EQ(lines.mesh()->topology, MeshTopology::LineList);
}

TEST_F(MeshComponentTest, RenderersFindPrimitivesAndProceduralMeshesByName) {
    auto& r = make("Crate").addComponent<MeshRenderer>();
    r.meshAsset = {"box"};
    auto box = r.mesh();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name, "box");
    EXPECT_EQ(r.mesh(), box);
    EXPECT_EQ(render.meshes().find("box"), box) << "one primitive instance is shared";

    // Writing the field is enough to drop the box; the name is looked up again on the next access.
    r.meshAsset = {"Wave"};
    EXPECT_EQ(r.mesh(), nullptr);
    EXPECT_EQ(log.count("Crate: MeshRenderer: mesh: Wave is neither a primitive nor a registered mesh"), 1);
    r.mesh();
    EXPECT_EQ(log.count("is neither a primitive"), 1) << "logged once";

    // The earlier failure does not stick. A plane of 4 by 4 cells has 5 * 5 = 25 vertices.
    render.meshes().add("Wave", makePlane(4));
    ASSERT_NE(r.mesh(), nullptr) << "registering the mesh later is seen";
    EXPECT_EQ(r.mesh()->vertexCount(), 25u);
    EXPECT_EQ(r.mesh()->name, "Wave");
    // Adding under a name in use replaces the mesh, and the renderer must not go on drawing the 25
    // vertices it found before.
    render.meshes().add("Wave", makeQuad());
    EXPECT_EQ(r.mesh()->vertexCount(), 4u) << "a replaced mesh is seen";
    // The result says whether there was anything to remove, so the second call returns false.
    EXPECT_TRUE(render.meshes().remove("Wave"));
    EXPECT_FALSE(render.meshes().remove("Wave"));

    auto own = std::make_shared<Mesh>(makeCone());
    own->name = "Spike";
    r.setMesh(own);
    EXPECT_EQ(r.mesh(), own);
    // A mesh set directly is not registered anywhere here, yet the field takes over its name.
    EXPECT_EQ(r.meshAsset.name, "Spike");
}

}  // namespace
