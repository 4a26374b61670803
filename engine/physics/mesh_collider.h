// A triangle-mesh collider from a primitive mesh name, or else from its own vertex and index lists.
// Static, it is the exact triangle mesh (both faces solid); under a Rigidbody, or with `convex`, it is the
// convex hull of the vertices. Primitives ("box", "sphere", "cylinder", "capsule", "cone", "plane", "quad",
// any case) have the shapes and sizes of the render module's primitive meshes.
#pragma once
#include <string>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    // Scene data
    MeshAsset mesh;                // a primitive name; when empty, the lists below are used
    std::vector<Vec3> vertices;    // in the object's own space, before its scale
    std::vector<int32_t> indices;  // three per triangle, each below the number of vertices
    bool convex = false;           // collide as the convex hull even when static

    /// Tells the world the lists were edited in place (a change of name or length is noticed anyway).
    void refresh() { ++revision_; }
    /// The vertices and indices the collider uses now: the primitive's when `mesh` names one; false when
    /// `mesh` names no primitive.
    bool geometry(const std::vector<Vec3>*& outVertices, const std::vector<int32_t>*& outIndices) const;

    static void describe(TypeBuilder<MeshCollider>& type);

protected:
    ShapeDesc describeShape(Vec3 scale) const override;

private:
    uint64_t revision_ = 0;
    // The primitive's geometry, made when `mesh` changes.
    mutable std::string primitiveName_;
    mutable std::vector<Vec3> primitiveVertices_;
    mutable std::vector<int32_t> primitiveIndices_;
    mutable bool primitiveFound_ = false;
};

}  // namespace engine
