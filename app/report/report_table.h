// The level report's table: one row per level, each summing up the runs of that level over the seeds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/autopilot/level_watch.h"

namespace app::report {

/// One planned run and how it went.
struct RunOutcome {
    int32_t mode = 0;
    int32_t level = 0;
    uint32_t seed = 0;
    bool ran = false;               // a result line came back
    autopilot::LevelResult result;  // when it ran
    std::string failure;            // when it did not: why
};

/// Reads a result line into OUT; false when LINE is not one.
bool parseResultLine(const std::string& line, autopilot::LevelResult& out);

/// The Markdown table of OUTCOMES (grouped by mode and level, in the order first met) and a summary line.
std::string reportTable(const std::vector<RunOutcome>& outcomes);

/// True when every run came back completed.
bool allCompleted(const std::vector<RunOutcome>& outcomes);

}  // namespace app::report
