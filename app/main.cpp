/*
 * Parses the command line once, then hands the options to one runner, whose return value is the
 * exit code of the process. Commands that do not play return from the switch; a play goes on to
 * the tests below it, where the first match decides, so their order sets which option wins.
 */
#include "app/autopilot/autoplay_run.h"
#include "app/chapter_builder.h"
#include "app/desktop/desktop_runner.h"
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
        case app::Command::MakeLevels:
            return app::makeLevels(options.checkOnly);
        case app::Command::Report:
            return app::report::runReport(options);
        case app::Command::Play:
            break;
    }
    // Standard output of an autopilot run carries only its result lines.
    if (options.autoplay != app::Autoplay::Off && !options.screenshot.empty())
        return app::runAutoplayScreenshot(options);
    // A replay goes to the autopilot even with autoplay off, and being tested before the
    // screenshot it wins when both are given.
    if (options.autoplay != app::Autoplay::Off || !options.replay.empty()) return app::autopilot::runAutoplay(options);
    if (!options.screenshot.empty()) return app::runScreenshot(options);
    if (!options.headless) return app::runDesktop(options);
    return app::runHeadless(options);
}
