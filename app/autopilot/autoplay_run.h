// A run played by the autopilot (--autoplay), recorded (--record) or played back from a recording (--replay).
// Standard output carries one JSON line per level played and nothing else; the log goes to standard error.
#pragma once
#include <functional>
#include <string>

#include "app/run_options.h"

namespace app {
class GameHost;
}

namespace app::autopilot {

/// Where a run's result lines go, each as soon as its level ends.
using LineSink = std::function<void(const std::string& line)>;

/// Looks at the game as the run left it (a screenshot); a non-zero exit code when that failed.
using LastLook = std::function<int(GameHost& game)>;

/// Writes LINE and a newline to standard output, flushed.
void printLine(const std::string& line);

/// Plays the run OPTIONS asks for, handing each result line to OUT and the game, once the run is over, to LAST;
/// 0 once it has finished (whatever its result), 1 when it cannot start or a replay does not end as its
/// recording did, else LAST's code.
int runAutoplay(const RunOptions& options, const LineSink& out = printLine, const LastLook& last = {});

}  // namespace app::autopilot
