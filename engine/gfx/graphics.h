// Draws the engine's rendering model into the current GL context: the 3D scene pass of every camera, then the
// overlay passes (the frame-time read-out now, the user interface next) in the order they were added. It knows
// nothing of windows: the app makes the context current and presents what was drawn.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/gfx/frame_stats.h"
#include "engine/gfx/overlay_pass.h"
#include "engine/gfx/shader_program.h"

namespace engine {
class Engine;
}

namespace engine::gfx {

class TextOverlay;

class Graphics {
public:
    /// Nothing is made until init.
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    /// Builds the programs and buffers in the current context (GL 3.3 core or GLES 3); false with why in ERROR.
    bool init(GlslDialect dialect, std::string& error);
    /// True after a successful init.
    bool ready() const { return impl_ != nullptr; }

    /// Draws ENGINE's scenes and the overlays into the bound framebuffer of WIDTH × HEIGHT pixels; the cameras'
    /// screen size follows it.
    void render(Engine& engine, int32_t width, int32_t height);

    /// Draws collider wireframes over the scene (--debug-draw).
    void setDebugDraw(bool on) { debugDraw_ = on; }
    /// Adds PASS after the overlays already added; it must outlive this or be removed.
    void addOverlay(OverlayPass& pass);
    /// Removes PASS.
    void removeOverlay(OverlayPass& pass);
    /// A text read-out in the top left corner, drawn after every other overlay while shown (after init only).
    TextOverlay& developerText();
    /// Shows or hides the developer text.
    void showDeveloperText(bool on) { showText_ = on; }
    /// True while the developer text is shown.
    bool developerTextShown() const { return showText_; }

    /// What the last render cost.
    const FrameStats& stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
    bool debugDraw_ = false;
    bool showText_ = false;
};

}  // namespace engine::gfx
