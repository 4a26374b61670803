#include <cstdio>

#include "app/autopilot/autoplay_run.h"
#include "app/headless_runner.h"
#include "app/report/report.h"
#include "app/run_options.h"
#include "app/scenario_runner.h"
#include "app/tools.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
    app::RunOptions options;
    if (int code = app::parseCommandLine(argc, argv, options); code >= 0) return code;
    engine::log::setLevel(options.logLevel);
    switch (options.command) {
        case app::Command::Scenario:
            return app::runScenarios(options.files);
        case app::Command::CheckContent:
            return app::checkContent();
        case app::Command::Describe:
            return app::describeTypes(options.describeType);
        case app::Command::Report:
            return app::report::runReport(options);
        case app::Command::Play:
            break;
    }
    // Standard output of an autopilot run carries only its result lines.
    if (options.autoplay != app::Autoplay::Off || !options.replay.empty()) return app::autopilot::runAutoplay(options);
    if (!options.headless) {
        std::puts("firingpoint: the desktop window is not built yet; running the headless game loop instead.");
    }
    return app::runHeadless(options);
}
