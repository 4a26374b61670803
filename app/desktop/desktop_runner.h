// The game in a window: real-time frames, drawn and presented until the window closes or the game quits.
#pragma once
#include "app/run_options.h"

namespace app {

/// Opens the window and plays; 0 when closed, 1 when no window or GL 3.3 context can be had.
int runDesktop(const RunOptions& options);

/// Runs the frames asked for at the fixed frame time headless, draws the last one offscreen and writes it to
/// the PNG file OPTIONS name; the exit code.
int runScreenshot(const RunOptions& options);

/// The autopilot's run OPTIONS ask for, its last frame drawn offscreen and written to the screenshot PNG; the
/// exit code.
int runAutoplayScreenshot(const RunOptions& options);

}  // namespace app
