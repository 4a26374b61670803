// What every run that plays shares: the host options the command line asks for, the start in the scene or
// level asked for (a level start sets the store and globals as level selection does), and the last save.
#pragma once
#include <cstdint>
#include <string>

#include "app/game_host.h"
#include "app/run_options.h"

namespace app {

/// The host options OPTIONS ask for.
HostOptions hostOptions(const RunOptions& options);
/// Starts GAME where OPTIONS ask (the first scene of the build list by default); 0, else the exit code: 2 for a
/// scene that does not exist (logged), 1 for one that cannot be loaded (said on stderr).
int startWhereAsked(GameHost& game, const RunOptions& options);
/// Saves GAME's progress a last time; 0, or 1 (said on stderr) when it cannot be saved.
int finishRun(GameHost& game);
/// Says on stderr, whatever the log level, that the run could not do WHAT because of WHY; the exit code 1.
int couldNot(const std::string& what, const std::string& why);

}  // namespace app
