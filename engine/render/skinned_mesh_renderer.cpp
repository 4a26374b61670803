/*
 * Ties the scene-file names of the mesh, root bone and bone list to members, then calls
 * describeRenderer.
 */
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

void SkinnedMeshRenderer::describe(TypeBuilder<SkinnedMeshRenderer>& type) {
    type.field("mesh", &SkinnedMeshRenderer::meshAsset)
        .field("rootBone", &SkinnedMeshRenderer::rootBone)
        .field("bones", &SkinnedMeshRenderer::bones);
    describeRenderer(type);
}

}  // namespace engine
