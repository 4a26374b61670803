// The game loop without a window: fixed frame time, seeded, for tests, CI and the autopilot.
#pragma once
#include "app/run_options.h"

namespace app {

/// Loads the progress store, starts the first scene of the build list and runs the frames asked for; the exit code.
int runHeadless(const RunOptions& options);

}  // namespace app
