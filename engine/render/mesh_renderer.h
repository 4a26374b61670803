// Draws a mesh (a primitive or a registered procedural one) with its material slots.
#pragma once
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    // Scene data
    MeshAsset meshAsset;  // "mesh": a primitive ("box", "sphere", …) or a registered mesh

    /// The mesh named by the mesh field (or given with setMesh); null (logged once) when it is unknown.
    std::shared_ptr<const Mesh> mesh() override { return source_.get(*this, meshAsset); }
    /// Draws MESH, a procedural mesh held by this renderer; the mesh field takes its name.
    void setMesh(std::shared_ptr<const Mesh> mesh) { source_.set(std::move(mesh), meshAsset); }

    /// The fields and methods scene files and calls by name see.

    static void describe(TypeBuilder<MeshRenderer>& type);

private:
    MeshSource source_;
};

}  // namespace engine
