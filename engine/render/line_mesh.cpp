/*
 * Supplies the lines to draw: a mesh handed over comes first, otherwise one is built from the
 * points and cached. The cache is checked by comparing the inputs with copies from the last build,
 * so the public fields can be edited without any notice.
 */
#include "engine/render/line_mesh.h"

#include "engine/core/log.h"

namespace engine {

std::shared_ptr<const Mesh> LineMesh::mesh() {
    if (given_) return given_;
    // A new field that affects makeLines() must join this comparison and the copies below, or
    // edits to it would show stale lines. The width is not an input, so changing it rebuilds
    // nothing.
    if (built_ && builtPoints_ == points && builtColours_ == colours && builtColour_ == colour &&
        builtTopology_ == topology && builtClosed_ == closed)
        return built_;
    const MeshTopology t = topology == LineTopology::LineList ? MeshTopology::LineList : MeshTopology::LineStrip;
    Mesh m = makeLines(points, t, colours, colour, closed);
    m.name = object().name() + " lines";
    // Each rebuild makes a new mesh, so holders of the previous pointer keep their lines
    // unchanged.
    built_ = std::make_shared<const Mesh>(std::move(m));
    builtPoints_ = points;
    builtColours_ = colours;
    builtColour_ = colour;
    builtTopology_ = topology;
    builtClosed_ = closed;
    return built_;
}

void LineMesh::setMesh(std::shared_ptr<const Mesh> mesh) {
    if (!mesh) {
        given_.reset();
        return;
    }
    if (mesh->topology == MeshTopology::Triangles) {
        log::error("{}: setMesh: {} is a triangle mesh, not lines; the lines stay", who(), mesh->name);
        return;
    }
    given_ = std::move(mesh);
}

void LineMesh::describe(TypeBuilder<LineMesh>& type) {
    type.field("points", &LineMesh::points)
        .field("colours", &LineMesh::colours)
        .field("colour", &LineMesh::colour)
        .field("topology", &LineMesh::topology)
        .field("closed", &LineMesh::closed)
        .field("width", &LineMesh::width);
    describeRenderer(type);
}

}  // namespace engine
