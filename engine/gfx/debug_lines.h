// The collider wireframes of the debug view (--debug-draw): boxes, spheres, capsules, planes and mesh colliders
// as lines in world space, green for solid colliders and yellow for triggers, rebuilt every frame into storage
// that is kept.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/gfx/frame_stats.h"
#include "engine/gfx/gpu_mesh_cache.h"
#include "engine/gfx/stream_buffer.h"

namespace engine::gfx {

class FrameScene;
class Programs;

class DebugLines {
public:
    DebugLines() = default;
    ~DebugLines();
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    /// Makes the wireframes of SCENE's colliders on the layers of CULLING_MASK (line-list vertices).
    void build(const FrameScene& scene, uint32_t cullingMask);
    /// The line-list vertices of the last build.
    const std::vector<GpuVertex>& vertices() const { return vertices_; }
    /// Draws them with the bound surface program; the model matrix is instance FIRST_INSTANCE of INSTANCE_BUFFER.
    void draw(uint32_t instanceBuffer, size_t firstInstance, FrameStats& stats);

private:
    void line(Vec3 a, Vec3 b, Color c);
    void circle(Vec3 centre, Vec3 u, Vec3 v, float radius, Color c);

    std::vector<GpuVertex> vertices_;
    uint32_t vao_ = 0;
    StreamBuffer buffer_;
};

}  // namespace engine::gfx
