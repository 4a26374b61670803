/*
 * Flattens the active and persistent scenes into lists of surfaces, lights, particle effects and,
 * on request, colliders. collect() empties the lists and calls walk() on each root; walk() sorts
 * an object's behaviours into the lists and then descends to its children, handing down the world
 * matrix. The items hold plain pointers to meshes, materials and behaviours they do not own, so
 * they are good only while those live.
 */
#include "engine/gfx/frame_scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/gfx/gpu_mesh_cache.h"
#include "engine/physics/collider.h"
#include "engine/render/material_library.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/scene/engine.h"

namespace engine::gfx {
namespace {

// The first three columns are the transformed axes, and the longest one gives the largest stretch.
// Squared lengths are compared so that one root is enough: scales 1, 3 and 2 give 3.
float maxScale(const Mat4& m) {
    const Vec4 x = m.column(0), y = m.column(1), z = m.column(2);
    return std::sqrt(std::max(
        {x.x * x.x + x.y * x.y + x.z * x.z, y.x * y.x + y.y * y.y + y.z * y.z, z.x * z.x + z.y * z.y + z.z * z.z}));
}

}  // namespace

FrameScene::FrameScene() : missing_("(no material)", "Unlit"), plain_("(no material)", "Unlit") {
    missing_.setColor(MaterialLibrary::kFallbackColor);
}

void FrameScene::collect(Engine& engine, GpuMeshCache& meshes, bool colliders) {
    surfaces_.clear();
    lights_.clear();
    particles_.clear();
    colliders_.clear();
    const Mat4 root = Mat4::identity();
    for (SceneObject* o : engine.activeScene().roots()) walk(*o, root, meshes, colliders);
    for (SceneObject* o : engine.persistentScene().roots()) walk(*o, root, meshes, colliders);
}

void FrameScene::walk(SceneObject& object, const Mat4& parent, GpuMeshCache& meshes, bool colliders) {
    // Returning here drops the whole subtree, not just this object.
    if (!object.activeInHierarchy() || object.removing()) return;
    const Transform& t = object.transform();
    const Mat4 world = parent * Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
    // The mask keeps the shift within 0 to 31, so layer 33 would share the bit of layer 1.
    const uint32_t layerBit = 1u << static_cast<uint32_t>(object.layer() & 31);
    for (const auto& b : object.behaviours()) {
        if (!b->enabled() || b->isRemoving()) continue;
        if (auto* r = dynamic_cast<Renderer*>(b.get())) {
            const std::shared_ptr<const Mesh> mesh = r->mesh();
            const GpuMesh* flat = meshes.get(mesh);
            if (!flat) continue;
            // The radius uses the largest axis scale, so the sphere still encloses an unevenly
            // scaled mesh: extents of length 2 with a largest scale of 3 give 6.
            SurfaceItem item{world,
                             world.transformPoint(flat->bounds.centre()),
                             length(flat->bounds.extents()) * maxScale(world),
                             flat,
                             nullptr,
                             layerBit};
            const auto& slots = r->sharedMaterials();
            if (slots.empty()) {
                // insert() reports true only the first time a renderer is seen, so the error is
                // logged once and not every frame. Line meshes have no error to report and use
                // plain_.
                if (!flat->lines && reportedBare_.insert(r).second)
                    log::error("{}: {}: no material to draw with; drawing magenta", object.path(),
                               r->type() ? r->type()->name : std::string("renderer"));
                item.material = flat->lines ? &plain_ : &missing_;
                surfaces_.push_back(item);
            }
            // One submesh: every slot draws the whole mesh, as extra material slots do.
            for (const MaterialPtr& m : slots) {
                // An empty slot among others also gets missing_, but without a log line.
                item.material = m ? m.get() : &missing_;
                // Water materials draw the indexed layout of the same mesh; other shaders share
                // the one fetched above, whose bounds serve both.
                item.mesh = item.material->shader() == "Water" ? meshes.get(mesh, MeshLayout::Indexed) : flat;
                surfaces_.push_back(item);
            }
        } else if (auto* l = dynamic_cast<Light*>(b.get())) {
            lights_.push_back(
                {l->lightType, t.position(), normalized(t.forward()), l->radiance(), l->range, l->spotAngle});
        } else if (auto* p = dynamic_cast<ParticleEffect*>(b.get())) {
            if (p->particleCount() > 0) particles_.push_back({p, world, layerBit});
        } else if (colliders) {
            if (auto* c = dynamic_cast<Collider*>(b.get())) colliders_.push_back({c, layerBit});
        }
    }
    // Children come after their parent's own behaviours, which gives the lists their scene order.
    for (SceneObject* child : object.children()) walk(*child, world, meshes, colliders);
}

}  // namespace engine::gfx
