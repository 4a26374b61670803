// Shared helpers for the SDK tests: stepping an engine by seconds of unscaled frame time.
#pragma once
#include <cmath>

#include "engine/scene/engine.h"

namespace sdktest {

/// The frame time every SDK test steps with.
inline constexpr float kDt = 0.1f;

/// Runs frames of kDt for SECONDS of unscaled time (rounded to whole frames; nothing for 0 or less).
inline void run(engine::Engine& engine, float seconds) {
    const long frames = std::lround(seconds / kDt);
    if (frames > 0) engine.runFrames(static_cast<int>(frames), kDt);
}

}  // namespace sdktest
