// Scenario scripts: JSON steps that drive whole scenes headless (store, scene, advance, call, input,
// expect…) and count their expectations.
#pragma once
#include <string>
#include <vector>

namespace app {

struct ScenarioTotals {
    int passed = 0;
    int failed = 0;
};

/// Runs each scenario FILE, printing one line per failed expectation; adds to TOTALS.
void runScenarioFile(const std::string& file, ScenarioTotals& totals);

/// Runs FILES and prints "N passed, M failed"; the exit code (1 on any failure or unreadable file).
int runScenarios(const std::vector<std::string>& files);

}  // namespace app
