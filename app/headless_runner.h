// The game loop without a window: fixed frame time, seeded, for tests, CI and the autopilot.
#pragma once
#include <cstdint>
#include <string>

#include "app/run_options.h"

namespace app {

class GameHost;

/// Starts GAME where a run asks: level LEVEL of MODE with launcher GUN (-1: the stored one), with the store and
/// globals set as level selection sets them, when MODE is above 0; else SCENE; else the first scene of the build
/// list. The scene comes in at the end of the next frame; false (logged) when it does not exist.
bool startRun(GameHost& game, int32_t mode, int32_t level, int32_t gun, const std::string& scene);

/// Frames to run for FRAMES or SECONDS (each -1 when not given) at DT; DEFAULTSECONDS when neither is given.
int64_t framesToRun(int32_t frames, double seconds, float dt, double defaultSeconds);

/// Loads the progress store, starts the first scene of the build list and runs the frames asked for; the exit code.
int runHeadless(const RunOptions& options);

}  // namespace app
