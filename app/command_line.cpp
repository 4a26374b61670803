#include <CLI/CLI.hpp>

#include <iostream>

#include "app/run_options.h"

namespace app {

int parseCommandLine(int argc, char** argv, RunOptions& out) {
    CLI::App cli{"Firing Point: a first-person rocket-launcher shooting game", "firingpoint"};
    cli.add_flag("--headless", out.headless, "run the game loop without a window (fixed frame time, seeded)");
    auto* frames = cli.add_option("--frames", out.frames, "how many frames to run");
    auto* seconds = cli.add_option("--seconds", out.seconds, "how many seconds of unscaled game time to run");
    frames->excludes(seconds);
    cli.add_option("--dt", out.dt, "the fixed frame time in seconds (0.0001 to 1)");
    cli.add_option("--seed", out.seed, "seed of the game's random numbers");
    cli.add_option("--save", out.savePath, "the progress file (default: the user's data directory)");
    cli.add_option("--log", out.logLevel, "lowest log level: trace, debug, info, warn, error, off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "firingpoint: " << e.what() << "\n" << "Run 'firingpoint --help' for the options.\n";
        return 2;
    }
    const char* wrong = nullptr;
    if (frames->count() && out.frames < 0) wrong = "--frames: must be 0 or more";
    else if (seconds->count() && !(out.seconds >= 0)) wrong = "--seconds: must be 0 or more";
    else if (!(out.dt >= 0.0001f && out.dt <= 1.f)) wrong = "--dt: must be between 0.0001 and 1";
    if (wrong) {
        std::cerr << "firingpoint: " << wrong << "\n" << "Run 'firingpoint --help' for the options.\n";
        return 2;
    }
    return -1;
}

}  // namespace app
