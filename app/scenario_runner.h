// Scenario scripts: JSON steps that drive whole scenes headless (store, scene, advance, call, input, restart,
// expect…) and count their expectations. A file is checked whole before it runs; one that is not right is one
// line and the run goes on with the next file.
#pragma once
#include <string>
#include <vector>

#include "app/scenario_script.h"

namespace app {

struct ScenarioTotals {
    int passed = 0;
    int failed = 0;
};

/// Checks DOC as a scenario into OUT; false with ERROR ("step 3 (frames): expected …") at the first problem.
bool parseScenario(const engine::Json& doc, Scenario& out, std::string& error);
/// The same for TEXT, read within the limits of a scenario file.
bool parseScenarioText(const std::string& text, Scenario& out, std::string& error);

/// Runs each scenario FILE, printing one line per failed expectation; adds to TOTALS.
void runScenarioFile(const std::string& file, ScenarioTotals& totals);

/// Runs FILES and prints "N passed, M failed"; the exit code (1 on any failure or unreadable file).
int runScenarios(const std::vector<std::string>& files);

}  // namespace app
