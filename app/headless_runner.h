// The game loop without a window: fixed frame time, seeded, for tests, CI and the autopilot.
#pragma once
#include <cstdint>

#include "app/run_options.h"

namespace app {

class GameHost;

/// Writes what level selection would for level LEVEL of MODE with launcher GUN (-1: the stored one).
void chooseLevel(GameHost& game, int32_t mode, int32_t level, int32_t gun);

/// Frames to run for FRAMES or SECONDS (each -1 when not given) at DT; DEFAULTSECONDS when neither is given.
int64_t framesToRun(int32_t frames, double seconds, float dt, double defaultSeconds);

/// Loads the progress store, starts the first scene of the build list and runs the frames asked for; the exit code.
int runHeadless(const RunOptions& options);

}  // namespace app
