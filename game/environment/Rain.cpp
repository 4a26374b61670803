/*
 * Scatters line segments over a disc at start, builds one mesh from them, and gives it to the
 * object's MeshRenderer or, failing that, its LineMesh. The points are stored in pairs, start then
 * far end, which is the layout the Lines type needs.
 */
#include "game/environment/Rain.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/render/line_mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void Rain::describe(engine::TypeBuilder<Rain>& type) {
    type.field("RainNum", &Rain::RainNum)
        .field("Radius", &Rain::Radius)
        .field("RandomRadius", &Rain::RandomRadius)
        .field("FromDir", &Rain::FromDir);
}

std::shared_ptr<engine::Mesh> Rain::CreateLine(const std::vector<engine::Vec3>& _vertices, LineMeshType _lineMeshType,
                                               engine::Color _color) {
    const size_t n = _vertices.size();
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "rain lines";
    // Set first: the engine keeps a line mesh's own normals when asked to recompute them.
    mesh->topology =
        _lineMeshType == LineMeshType::Lines ? engine::MeshTopology::LineList : engine::MeshTopology::LineStrip;
    // A ring has one index more than it has vertices, to lead back to vertex 0: four points give
    // 0, 1, 2, 3, 0.
    std::vector<uint32_t> indices(_lineMeshType == LineMeshType::Ring ? n + 1 : n);
    mesh->uvs.resize(n);
    mesh->colours.resize(n);
    mesh->normals.resize(n);
    for (size_t i = 0; i < n; ++i) {
        indices[i] = static_cast<uint32_t>(i);
        // With the default FromDir, the second coordinate is 0.5 at a drop's start and 10.5 at its
        // far end.
        mesh->uvs[i] = {_vertices[i].x + 0.5f, _vertices[i].y + 0.5f};
        mesh->colours[i] = _color;
        // The normal holds the unnormalised step to the next vertex. For Lines, an even vertex
        // thus carries its own segment and an odd one the gap to the next segment; the last vertex
        // has no successor and takes up.
        mesh->normals[i] = i + 1 < n ? _vertices[i + 1] - _vertices[i] : engine::Vec3::up();
    }
    if (_lineMeshType == LineMeshType::Ring) indices[n] = 0;
    mesh->positions = _vertices;
    mesh->recalculateNormals();
    mesh->recalculateBounds();
    mesh->indices = std::move(indices);
    return mesh;
}

void Rain::onStart() {
    int32_t drops = RainNum;
    // A negative count must be caught before the cast to size_t, which would turn it into a huge
    // allocation.
    if (drops < 0) {
        engine::log::error("{}: RainNum is {}; no drops are made", checked::who(*this), drops);
        drops = 0;
    }
    std::vector<engine::Vec3> points(2 * static_cast<size_t>(drops));
    for (size_t i = 0; i < static_cast<size_t>(drops); ++i) {
        const engine::Vec2 c1 = engine::random().insideUnitCircle();
        const engine::Vec2 c2 = engine::random().insideUnitCircle();
        // The circle's second component goes to z, so the disc lies flat: with Radius 5, (0.6,
        // -0.2) becomes (3, 0, -1).
        points[2 * i] = {c1.x * Radius, 0.f, c1.y * Radius};
        points[2 * i + 1] = points[2 * i] + FromDir + engine::Vec3{c2.x * RandomRadius, 0.f, c2.y * RandomRadius};
    }
    rainMesh = CreateLine(points, LineMeshType::Lines, engine::Color::white());
    rainMesh->name = object().name() + " rain";
    if (auto* renderer = getComponent<engine::MeshRenderer>())
        renderer->setMesh(rainMesh);
    else if (auto* lines = getComponent<engine::LineMesh>())
        lines->setMesh(rainMesh);
    else
        checked::reportLacking(*this, "MeshRenderer to show the rain");
}

}  // namespace game
