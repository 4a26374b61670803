// One frame's drawable things, gathered in a single walk over the live scenes: every enabled renderer on an
// active object with its world matrix and bounding sphere, the lights, the particle effects and (for the debug
// view) the colliders. The lists keep their storage from frame to frame, so a steady frame allocates nothing.
#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/math/mat4.h"
#include "engine/render/light.h"
#include "engine/render/material.h"

namespace engine {
class Collider;
class Engine;
class ParticleEffect;
class SceneObject;
}  // namespace engine

namespace engine::gfx {

struct GpuMesh;
class GpuMeshCache;

/// One mesh drawn with one material.
struct SurfaceItem {
    Mat4 world;
    Vec3 centre;  // bounding sphere in world space
    float radius = 0.f;
    const GpuMesh* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t layerBit = 1;
};

struct LightItem {
    LightType type = LightType::Directional;
    Vec3 position;
    Vec3 direction;  // where it shines
    Color radiance;
    float range = 10.f;
    float spotAngle = 30.f;
};

struct ParticleItem {
    const ParticleEffect* effect = nullptr;
    Mat4 world;  // for effects that keep their particles in their own space
    uint32_t layerBit = 1;
};

struct ColliderItem {
    const Collider* collider = nullptr;
    uint32_t layerBit = 1;
};

class FrameScene {
public:
    /// Empty lists, and the stand-in materials for renderers without any.
    FrameScene();

    /// Gathers what ENGINE's active and persistent scenes draw this frame; colliders too when COLLIDERS.
    void collect(Engine& engine, GpuMeshCache& meshes, bool colliders);

    /// Every mesh to draw with each of its materials, in scene order.
    const std::vector<SurfaceItem>& surfaces() const { return surfaces_; }
    /// Every enabled light.
    const std::vector<LightItem>& lights() const { return lights_; }
    /// Every particle effect with live particles.
    const std::vector<ParticleItem>& particles() const { return particles_; }
    /// Every enabled collider (only when colliders were asked for).
    const std::vector<ColliderItem>& colliders() const { return colliders_; }

private:
    void walk(SceneObject& object, const Mat4& parent, GpuMeshCache& meshes, bool colliders);

    std::vector<SurfaceItem> surfaces_;
    std::vector<LightItem> lights_;
    std::vector<ParticleItem> particles_;
    std::vector<ColliderItem> colliders_;
    Material missing_;  // what a triangle mesh without any material slot is drawn with
    Material plain_;    // what a line mesh without any material slot is drawn with
    std::unordered_set<const void*> reportedBare_;
};

}  // namespace engine::gfx
