// The 3D pass: every enabled camera in draw order (lowest priority first, so the view and overlay cameras such
// as the weapon camera draw last), each into its viewport rectangle: clear, opaque batches (one instanced draw
// per mesh and material), the sky behind them, then particles and blended surfaces farthest first.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/gfx/debug_lines.h"
#include "engine/gfx/frame_scene.h"
#include "engine/gfx/frame_stats.h"
#include "engine/gfx/programs.h"
#include "engine/gfx/stream_buffer.h"

namespace engine {
class Camera;
class Engine;
class Environment;
class TextureLibrary;
}  // namespace engine

namespace engine::gfx {

class GpuMeshCache;
class GpuTextureCache;

/// One camera's view as the pass draws it.
struct View {
    Mat4 viewProj;
    Mat4 invViewProj;
    Vec3 position;
    Vec3 right, up;
    Vec4 planes[6];  // inward normals (xyz) and offsets (w)
    Vec4 rect;       // pixels
    uint32_t cullingMask = ~0u;
};

/// The view of CAMERA over a screen of SCREEN pixels.
View makeView(const Camera& camera);

class ScenePass {
public:
    /// Draws with PROGRAMS through the caches; INSTANCES streams the model matrices.
    ScenePass(Programs& programs, GpuMeshCache& meshes, GpuTextureCache& textures, StreamBuffer& instances);
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    /// Draws SCENE as ENGINE's cameras see it into the bound framebuffer; adds what it cost to STATS.
    void draw(Engine& engine, const FrameScene& scene, bool debugColliders, FrameStats& stats);

private:
    struct Visible {
        uint32_t item;
        float distance;
    };
    void drawCamera(Engine& engine, const Camera& camera, const FrameScene& scene, bool debugColliders,
                    FrameStats& stats);
    void gatherVisible(const FrameScene& scene, FrameStats& stats);
    void drawColliders(const FrameScene& scene, FrameStats& stats);
    void setViewUniforms(const ViewUniforms& u, const View& view, bool additive) const;
    void chooseLights(const FrameScene& scene, const View& view);
    void drawSurfaces(const FrameScene& scene, const std::vector<Visible>& list, bool blended, FrameStats& stats);
    void drawSky(Engine& engine, const View& view, FrameStats& stats);
    void drawParticles(const FrameScene& scene, const View& view, FrameStats& stats);
    void useMaterial(const Material& material, bool lines, bool& water);
    void pointInstances(uint32_t vao, size_t firstInstance);

    Programs& programs_;
    GpuMeshCache& meshes_;
    GpuTextureCache& textures_;
    DebugLines debug_;
    uint32_t instanceBuffer_;
    StreamBuffer& instances_;
    StreamBuffer particleBuffer_;
    uint32_t particleVao_ = 0, emptyVao_ = 0;

    const TextureLibrary* textureLibrary_ = nullptr;
    double time_ = 0.0;
    View view_;
    // The light this frame's view is lit by, as the programs take it.
    Vec3 sunDir_, sunColour_, ambientSky_, ambientGround_, fogColour_;
    Vec4 fog_;
    int32_t lightCount_ = 0;
    float lightPos_[16], lightColour_[16], lightSpot_[16];

    std::vector<Camera*> cameras_;
    std::vector<Visible> opaque_, blended_;
    std::vector<float> instanceData_;
    std::vector<float> particleData_;
    size_t nextInstance_ = 0;
    size_t identityInstance_ = 0;
    std::set<std::string, std::less<>> reportedShaders_;
};

}  // namespace engine::gfx
