// A line mesh: points joined as separate segments or as one polyline, drawn with the renderer's material.
// The mesh is rebuilt from the points only when they changed; a procedural line mesh can be handed over instead.
#pragma once
#include "engine/render/renderer.h"

namespace engine {

/// How the points become lines: LineList pairs them (0-1, 2-3, …), LineStrip joins each to the next.
enum class LineTopology { LineList, LineStrip };

class LineMesh : public Renderer {
public:
    // Scene data
    std::vector<Vec3> points;    // local to the object
    std::vector<Color> colours;  // per point; points beyond the list take `colour`
    Color colour = Color::white();
    LineTopology topology = LineTopology::LineStrip;
    bool closed = false;  // a strip returns to its first point
    float width = 0.05f;  // world units

    /// The line mesh: the one handed over with setMesh, else built from the points.
    std::shared_ptr<const Mesh> mesh() override;
    /// Draws MESH (a LineList or LineStrip mesh) instead of the points; a triangle mesh is logged and refused.
    void setMesh(std::shared_ptr<const Mesh> mesh);
    /// Goes back to drawing the points.
    void clearMesh() { given_.reset(); }
    /// Segments drawn.
    size_t segmentCount() { return mesh()->primitiveCount(); }

    /// The fields and methods scene files and calls by name see.

    static void describe(TypeBuilder<LineMesh>& type);

private:
    std::shared_ptr<const Mesh> given_;
    std::shared_ptr<const Mesh> built_;
    // What built_ was made from.
    std::vector<Vec3> builtPoints_;
    std::vector<Color> builtColours_;
    Color builtColour_;
    LineTopology builtTopology_ = LineTopology::LineStrip;
    bool builtClosed_ = false;
};

}  // namespace engine
