// The frame-time overlay's text: the frame's duration, smoothed, and what drawing it cost.
#pragma once
#include <cstddef>

#include "engine/gfx/frame_stats.h"

namespace app {

class StatsText {
public:
    /// Takes in one frame of SECONDS that drew what STATS say.
    void add(float seconds, const engine::gfx::FrameStats& stats);
    /// The lines to show (kept in a fixed buffer: nothing is allocated).
    const char* text() const { return text_; }

private:
    float average_ = 1.f / 60.f;
    char text_[256] = {};
};

}  // namespace app
