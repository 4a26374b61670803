// A pass drawn over the 3D view in screen pixels: the frame-time overlay now, the user interface next.
#pragma once
#include <cstdint>

#include "engine/gfx/frame_stats.h"

namespace engine {
class Engine;
}

namespace engine::gfx {

/// What an overlay knows about the frame it draws over.
struct FrameInfo {
    Engine& engine;
    int32_t width = 0;  // pixels of the framebuffer
    int32_t height = 0;
    const FrameStats& stats;  // what the 3D pass cost
};

class OverlayPass {
public:
    virtual ~OverlayPass() = default;
    /// Draws over the finished 3D view of FRAME; depth testing is off, blending by alpha is on.
    virtual void draw(const FrameInfo& frame) = 0;
};

}  // namespace engine::gfx
