// GPU copies of meshes, made the first time a mesh is drawn and kept while it lives. Triangles are unwelded on
// upload so every face carries its own normal (the flat look); lines keep their points. Programs that make
// their own normals (the water) take the mesh as it is, indexed, so each shared vertex is shaded once. A mesh
// is taken to be unchanged once drawn: to change one, register a new mesh.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/mesh.h"

namespace engine::gfx {

/// The attribute slots every mesh array uses; the instance's model matrix takes four slots from kModel.
enum VertexSlot : uint32_t { kPosition = 0, kNormal = 1, kUv = 2, kColour = 3, kModel = 4 };

/// One vertex as the GPU reads it.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float colour[4];
};

/// How a mesh goes up: one vertex per triangle corner with the face's normal, or its own vertices and indices.
enum class MeshLayout : uint8_t { Flat, Indexed };

struct GpuMesh {
    uint32_t vao = 0;
    uint32_t vbo = 0;
    uint32_t ibo = 0;         // Indexed only
    int32_t vertexCount = 0;  // Flat: vertices drawn; Indexed: indices drawn
    uint32_t primitive = 0;   // GL_TRIANGLES, GL_LINES or GL_LINE_STRIP
    MeshBounds bounds;
    bool lines = false;
    bool indexed = false;
};

/// Points the vertex slots of the bound vertex array at the bound buffer of GpuVertex.
void bindVertexLayout();
/// Points the model-matrix slots of the bound vertex array at instance FIRST of the bound buffer of matrices.
void bindInstanceSlots(size_t first);

/// Fills OUT with MESH's vertices as drawn: three per triangle with the face's normal, or the line points.
void unweld(const Mesh& mesh, std::vector<GpuVertex>& out);

class GpuMeshCache {
public:
    /// Works with INSTANCE_BUFFER, the buffer the model matrices are streamed through.
    explicit GpuMeshCache(uint32_t instanceBuffer) : instanceBuffer_(instanceBuffer) {}
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    /// The GPU copy of MESH in LAYOUT, made now when it has none; null for a mesh that fails its checks (logged
    /// once).
    const GpuMesh* get(const std::shared_ptr<const Mesh>& mesh, MeshLayout layout = MeshLayout::Flat);
    /// Frees the copies of meshes that no longer exist.
    void sweep();
    /// Number of meshes held.
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> source;
        GpuMesh gpu;
        bool valid = false;
    };
    void upload(const Mesh& mesh, MeshLayout layout, GpuMesh& gpu);
    static void release(GpuMesh& gpu);

    uint32_t instanceBuffer_;
    std::unordered_map<uintptr_t, Entry> entries_;  // the mesh's address, its lowest bit the layout
    std::vector<GpuVertex> scratch_;
};

}  // namespace engine::gfx
