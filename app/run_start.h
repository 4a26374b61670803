// What every run that plays shares: the host options the command line asks for, and the start in the scene
// or level asked for (a level start sets the store and globals as level selection does).
#pragma once
#include <cstdint>
#include <string>

#include "app/game_host.h"
#include "app/run_options.h"

namespace app {

/// The host options OPTIONS ask for.
HostOptions hostOptions(const RunOptions& options);
/// Starts GAME where OPTIONS ask (the first scene of the build list by default); 0 when it started, else the exit
/// code: 2 (logged) when the scene asked for does not exist, 1 (on stderr) when a scene could not be loaded.
int startWhereAsked(GameHost& game, const RunOptions& options);
/// The number of frames OPTIONS ask for, DEFAULT_FRAMES when they give no length.
int32_t framesAsked(const RunOptions& options, int32_t defaultFrames);
/// Reports on stderr, whatever the log level, that the run could not do WHAT because of WHY; the exit code 1.
int couldNot(const std::string& what, const std::string& why);

}  // namespace app
