// `firingpoint report`: plays the chosen levels with the autopilot, each seed in a child process of this same
// program, several at once, and prints the Markdown table of how they went.
#pragma once
#include "app/run_options.h"

namespace app::report {

/// Runs the report OPTIONS asks for; 0 when every run completed its level, else 1.
int runReport(const RunOptions& options);

}  // namespace app::report
