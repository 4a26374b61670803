/*
 * Runs a frame in a fixed order: camera screen size, scene collection, the 3D pass, then overlays
 * and developer text. All GPU state lives in an Impl that exists after a successful init, and
 * until then render draws nothing. The caches are swept at the end, when nothing drawn in this
 * frame still needs its entries.
 */
#include "engine/gfx/graphics.h"

#include <algorithm>
#include <vector>

#include "engine/gfx/frame_scene.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/gpu_mesh_cache.h"
#include "engine/gfx/gpu_texture_cache.h"
#include "engine/gfx/programs.h"
#include "engine/gfx/scene_pass.h"
#include "engine/gfx/stream_buffer.h"
#include "engine/gfx/text_overlay.h"
#include "engine/render/cameras.h"
#include "engine/scene/engine.h"

namespace engine::gfx {

// Members are built in declaration order and destroyed in reverse. The instance buffer must stay
// above meshes, which takes its id, and the pass and text must stay below what they are
// constructed from.
struct Graphics::Impl {
    Impl() : meshes(instances.id()), pass(programs, meshes, textures, instances), text(programs) {}

    StreamBuffer instances;  // every drawn mesh instance's model matrix, refilled for each camera
    Programs programs;
    GpuMeshCache meshes;
    GpuTextureCache textures;
    FrameScene scene;
    ScenePass pass;
    TextOverlay text;
    std::vector<OverlayPass*> overlays;
    uint64_t frames = 0;
};

Graphics::Graphics() = default;
Graphics::~Graphics() = default;

bool Graphics::init(GlslDialect dialect, std::string& error) {
    auto impl = std::make_unique<Impl>();
    // Impl is handed over after its programs build, so a failed init leaves impl_ as it was.
    if (!impl->programs.build(dialect, error)) return false;
    impl_ = std::move(impl);
    return true;
}

void Graphics::render(Engine& engine, int32_t width, int32_t height) {
    // Reset before the early return, so a skipped frame reports zero cost and not the previous
    // frame's figures.
    stats_ = {};
    if (!impl_ || width <= 0 || height <= 0) return;
    if (Cameras* cameras = engine.service<Cameras>()) {
        const Vec2 size{static_cast<float>(width), static_cast<float>(height)};
        if (cameras->screenSize() != size) cameras->setScreenSize(size);
    }
    Impl& g = *impl_;
    glViewport(0, 0, width, height);
    g.scene.collect(engine, g.meshes, debugDraw_);
    g.pass.draw(engine, g.scene, debugDraw_, stats_);

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The frame refers to stats_, already filled by the pass, so overlays show this frame's
    // figures.
    const FrameInfo frame{engine, width, height, stats_};
    for (OverlayPass* o : g.overlays) o->draw(frame);
    if (showText_) g.text.draw(frame);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);

    // Meshes and textures that died are let go now and then, not every frame.
    if (++g.frames % 120 == 0) {
        // The count rises before the test, so the first sweep comes on drawn frame 120, the next
        // on 240.
        g.meshes.sweep();
        g.textures.sweep();
    }
}

void Graphics::addOverlay(OverlayPass& pass) {
    // Adding a pass twice keeps its first place, and a pass added before init is ignored.
    if (impl_ && std::find(impl_->overlays.begin(), impl_->overlays.end(), &pass) == impl_->overlays.end())
        impl_->overlays.push_back(&pass);
}

void Graphics::removeOverlay(OverlayPass& pass) {
    if (impl_) std::erase(impl_->overlays, &pass);
}

TextOverlay& Graphics::developerText() {
    return impl_->text;
}

}  // namespace engine::gfx
