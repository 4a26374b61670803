/*
 * Ties the key "mesh" to meshAsset, then adds the shared renderer fields.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& type) {
    type.field("mesh", &MeshRenderer::meshAsset);
    describeRenderer(type);
}

}  // namespace engine
