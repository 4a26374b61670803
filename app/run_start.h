// What every run that plays shares: the host options the command line asks for, and the start in the scene
// or level asked for (a level start sets the store and globals as level selection does).
#pragma once
#include <cstdint>

#include "app/game_host.h"
#include "app/run_options.h"

namespace app {

/// The host options OPTIONS ask for.
HostOptions hostOptions(const RunOptions& options);
/// Starts GAME where OPTIONS ask (the first scene of the build list by default); false (logged) when the
/// scene asked for does not exist.
bool startWhereAsked(GameHost& game, const RunOptions& options);
/// The number of frames OPTIONS ask for at their frame time, DEFAULT_FRAMES when they give no length.
int32_t framesAsked(const RunOptions& options, int32_t defaultFrames);

}  // namespace app
