// Rain — one static mesh of short line segments from random points on a disc, built once at start; the rain's
// look and motion come from its material.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/mesh.h"
#include "engine/scene/behaviour.h"

namespace game {

/// How a point list becomes line geometry.
enum class LineMeshType : int32_t {
    LineStrip = 0,  // one connected polyline
    Ring = 1,       // a polyline closed back to its first point
    Lines = 2,      // separate segments, one per pair of points
};

class Rain : public engine::Behaviour {
public:
    // Scene data
    int32_t RainNum = 100;                 // drops (line segments)
    float Radius = 5.f;                    // the disc the drops start on
    float RandomRadius = 0.5f;             // horizontal jitter of each drop's far end
    engine::Vec3 FromDir{0.f, 10.f, 0.f};  // from a drop's start to its far end

    /// A new line mesh through _VERTICES, every vertex coloured _COLOR; uses no state of a Rain.
    static std::shared_ptr<engine::Mesh> CreateLine(const std::vector<engine::Vec3>& _vertices,
                                                    LineMeshType _lineMeshType, engine::Color _color);
    /// The generated mesh (null before start).
    const std::shared_ptr<engine::Mesh>& mesh() const { return rainMesh; }

    static void describe(engine::TypeBuilder<Rain>& type);

private:
    void onStart() override;

    std::shared_ptr<engine::Mesh> rainMesh;
};

}  // namespace game
