// A run played by the autopilot (--autoplay), recorded (--record) or played back from a recording (--replay).
// Standard output carries one JSON line per level played and nothing else; the log goes to standard error.
#pragma once
#include <functional>
#include <string>

#include "app/run_options.h"

namespace app::autopilot {

/// Where a run's result lines go, each as soon as its level ends.
using LineSink = std::function<void(const std::string& line)>;

/// Writes LINE and a newline to standard output, flushed.
void printLine(const std::string& line);

/// Plays the run OPTIONS asks for, handing each result line to OUT; 0 once it has finished (whatever its
/// result), 1 when it cannot start or a replay does not end as its recording did.
int runAutoplay(const RunOptions& options, const LineSink& out = printLine);

}  // namespace app::autopilot
