// A run played by the autopilot (--autoplay), recorded (--record) or played back from a recording (--replay).
// Standard output carries one JSON line per level played and nothing else; the log goes to standard error.
#pragma once
#include "app/run_options.h"

namespace app::autopilot {

/// Plays the run OPTIONS asks for; 0 once it has finished (whatever its result), 1 when it cannot start or a
/// replay does not end as its recording did.
int runAutoplay(const RunOptions& options);

}  // namespace app::autopilot
