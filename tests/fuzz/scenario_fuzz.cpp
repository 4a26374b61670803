// Feeds arbitrary bytes to the scenario reader, which checks every step and takes every target and field path
// apart: a scenario or one error naming the step, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/field_path.h"
#include "app/scenario_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::Scenario scenario;
    std::string error;
    const bool ok = app::parseScenarioText(text, scenario, error);
    if (ok == !error.empty()) __builtin_trap();
    // The bytes as one target text too, so the field-path grammar sees more than the steps hand it.
    std::string why;
    if (auto target = app::parseTarget(text, why)) {
        if (!app::parseFieldPath(target->member, why)) __builtin_trap();  // parseTarget checked it already
    }
    return 0;
}
