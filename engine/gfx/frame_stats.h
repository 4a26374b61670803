// What the last frame cost to draw: the figures of the F3 overlay and the benchmarks.
#pragma once
#include <cstdint>

namespace engine::gfx {

struct FrameStats {
    int32_t drawCalls = 0;
    int32_t objectsDrawn = 0;   // mesh instances that passed culling, over every camera
    int32_t objectsCulled = 0;  // mesh instances outside a camera's view or layers
    int32_t particles = 0;
    int32_t cameras = 0;
};

}  // namespace engine::gfx
