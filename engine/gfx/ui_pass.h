// The user interface drawn over the 3D view: the target markers, then every element of the UI model in hierarchy
// order (so dialogs lie over the HUD), laid out against the screen at the reference size and scaled to the window.
// Images with their sprites, fills and slices; raw images; text in TrueType; sliders by their fill and handle;
// buttons and on-screen controls lit, pressed and greyed as the pointer router says; the keyboard focus; and the
// game's immediate-mode scrollbars.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/font.h"
#include "engine/gfx/gpu_texture_cache.h"
#include "engine/gfx/overlay_pass.h"
#include "engine/gfx/ui_batch.h"
#include "engine/ui/ui_tree.h"

namespace engine {
class Image;
class RawImage;
class Text;
class PointerRouter;
}  // namespace engine

namespace engine::gfx {

class UiPass : public OverlayPass {
public:
    UiPass();
    ~UiPass() override;
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// Builds the drawing in the current context and reads the fonts; false with why in ERROR when it cannot
    /// draw. A missing font is logged (naming it and its package) and the interface is drawn without text.
    bool init(GlslDialect dialect, std::string& error);
    /// True when every face of the interface's font was found.
    bool hasFonts() const { return fontsFound_; }

    void draw(const FrameInfo& frame) override;

    /// Draw calls of the last frame's interface.
    int32_t drawCalls() const { return batch_.drawCalls(); }

    /// Draws TEXT in PIXELS (y down) at SIZE pixels; for the other overlays that share this type.
    void drawText(std::string_view text, Rect pixels, int32_t size, FontStyle style, TextAlignment align, Color colour,
                  bool wrap = true);
    /// The batch the other overlays draw their plain shapes into between begin() and end().
    UiBatch& batch() { return batch_; }
    /// Starts drawing over a WIDTH × HEIGHT framebuffer outside draw() (the other overlays).
    void begin(int32_t width, int32_t height) { batch_.begin(width, height); }
    /// Ends what begin() started.
    void end() { batch_.flush(); }

private:
    struct Atlas;
    enum class ControlState { Normal, Hovered, Pressed };
    Atlas* atlas(FontStyle style, int32_t pixelSize);
    void drawMarkers(Engine& engine, const FrameInfo& frame);
    ControlState state(const UiNode& node) const;
    void drawNode(const UiNode& node, ControlState state, bool dimmed);
    void drawImage(const Image& image, Rect pixels, Color tint);
    void drawRawImage(const RawImage& image, Rect pixels, Color tint);
    void drawLabel(const Text& text, Rect pixels, Color tint);
    void drawScrollbars();

    UiBatch batch_;
    GpuTextureCache textures_;
    FontFace faces_[4];
    bool fontsFound_ = false;
    std::vector<std::unique_ptr<Atlas>> atlases_;
    uint64_t frame_ = 0;
    TextLayout layout_;
    std::vector<PlacedGlyph> glyphs_;
    UiTree ownTree_;
    std::vector<uint8_t> dimmed_;
    Engine* engine_ = nullptr;
    const PointerRouter* router_ = nullptr;
    std::vector<std::string> missingSprites_;
};

}  // namespace engine::gfx
