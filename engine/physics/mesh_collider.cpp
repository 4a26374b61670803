/*
 * Supplies a mesh collider's triangles and a description that changes when they do. geometry()
 * picks between the collider's own lists and a cached primitive, while describeShape() copies no
 * vertices and identifies them by collider address and revision.
 */
#include "engine/physics/mesh_collider.h"

#include <functional>

#include "engine/physics/physics_internal.h"

namespace engine {

void MeshCollider::describe(TypeBuilder<MeshCollider>& type) {
    type.base<Collider>("Collider")
        .field("mesh", &MeshCollider::mesh)
        .field("vertices", &MeshCollider::vertices)
        .field("indices", &MeshCollider::indices)
        .field("convex", &MeshCollider::convex)
        .method("refresh", &MeshCollider::refresh);
}

bool MeshCollider::geometry(const std::vector<Vec3>*& outVertices, const std::vector<int32_t>*& outIndices) const {
    // The outputs point into this collider, so they last only while it lives and its lists stay
    // unchanged.
    if (mesh.name.empty()) {
        outVertices = &vertices;
        outIndices = &indices;
        return true;
    }
    // A name that was not found is remembered too, so it is not looked up again until the name
    // changes.
    if (primitiveName_ != mesh.name || (primitiveVertices_.empty() && primitiveFound_)) {
        primitiveName_ = mesh.name;
        primitiveFound_ = detail::primitiveGeometry(mesh.name, primitiveVertices_, primitiveIndices_);
    }
    outVertices = &primitiveVertices_;
    outIndices = &primitiveIndices_;
    return primitiveFound_;
}

ShapeDesc MeshCollider::describeShape(Vec3 s) const {
    ShapeDesc d;
    d.kind = ShapeKind::Mesh;
    d.scale = s;
    d.mesh = this;
    d.convex = convex;
    // Any edit that changes the name or a length changes the revision; edits in place go through refresh().
    d.meshRevision = (revision_ << 48) ^ (static_cast<uint64_t>(vertices.size()) << 24) ^ indices.size() ^
                     (std::hash<std::string>{}(mesh.name) * 0x9E3779B97F4A7C15ull);
    return d;
}

}  // namespace engine
