// A rigged mesh: drawn like a MeshRenderer, with its bones named for the animation layer (no skinning here).
#pragma once
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    // Scene data
    MeshAsset meshAsset;                  // "mesh"
    Ref<SceneObject> rootBone;            // the top of the skeleton
    std::vector<Ref<SceneObject>> bones;  // in the mesh's bone order

    /// The mesh named by the mesh field (or given with setMesh); null (logged once) when it is unknown.
    std::shared_ptr<const Mesh> mesh() override { return source_.get(*this, meshAsset); }
    /// Draws MESH, held by this renderer; the mesh field takes its name.
    void setMesh(std::shared_ptr<const Mesh> mesh) { source_.set(std::move(mesh), meshAsset); }

    /// The fields and methods scene files and calls by name see.

    static void describe(TypeBuilder<SkinnedMeshRenderer>& type);

private:
    MeshSource source_;
};

}  // namespace engine
