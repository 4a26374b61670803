#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>

#include "app/run_options.h"

namespace app {
namespace {
int usageError(const std::string& message) {
    std::cerr << "firingpoint: " << message << "\n"
              << "Run 'firingpoint --help' for the options.\n";
    return 2;
}

// "1280x720" into WIDTH and HEIGHT; false when TEXT is no size.
bool parseSize(const std::string& text, int32_t& width, int32_t& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    try {
        size_t used = 0;
        const int w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        const int h = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) return false;
        if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
        width = w;
        height = h;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

double framesFor(double seconds, float dt) {
    // A float frame time is off by up to 6e-8 of itself; a quotient that far above a whole number is that number.
    const double exact = seconds / dt;
    return std::ceil(exact - std::clamp(std::fabs(exact) * 1e-6, 1e-6, 0.5));
}

int parseCommandLine(int argc, char** argv, RunOptions& out) {
    CLI::App cli{"Firing Point: a first-person rocket-launcher shooting game", "firingpoint"};
    cli.add_flag("--headless", out.headless, "run the game loop without a window (fixed frame time, seeded)");
    auto* frames = cli.add_option("--frames", out.frames, "how many frames to run");
    auto* seconds = cli.add_option("--seconds", out.seconds, "how many seconds of unscaled game time to run");
    frames->excludes(seconds);
    auto* dt = cli.add_option("--dt", out.dt, "the fixed frame time in seconds (0.0001 to 1)");
    cli.add_option("--seed", out.seed, "seed of the game's random numbers");
    auto* save = cli.add_option("--save", out.savePath, "the progress file (default: the user's data directory)");
    cli.add_option("--log", out.logLevel, "lowest log level: trace, debug, info, warn, error, off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    auto* scene = cli.add_option("--scene", out.scene, "start in this scene instead of the first of the build list");
    auto* mode = cli.add_option("--mode", out.mode,
                                "start a level of this mode (1 FlyStrike, 2 TankMode, 3 WaterStrike, 4 Destruction)")
                     ->check(CLI::Range(1, 4));
    auto* level =
        cli.add_option("--level", out.level, "the level index (from 0) to start with --mode")->check(CLI::Range(0, 10));
    cli.add_option("--gun", out.gun, "the launcher index (from 0) to take into the level")->check(CLI::Range(0, 6));
    scene->excludes(mode);
    level->needs(mode);
    mode->needs(level);
    cli.add_option("--ads", out.ads, "advert simulation: ready, none, skip or fail")
        ->check(CLI::IsMember({"ready", "none", "skip", "fail"}));
    cli.add_option("--platform", out.platform, "the platform the game believes it runs on: desktop, android or ios")
        ->check(CLI::IsMember({"desktop", "android", "ios"}));
    cli.add_flag("--autoplay", out.autoplay, "the autopilot confirms dialogs, aims at hostile targets and fires");
    std::string window;
    auto* windowOption = cli.add_option("--window", window, "the window's size, WIDTHxHEIGHT (default 1280x720)");
    auto* fullscreen = cli.add_flag("--fullscreen", out.fullscreen, "start in fullscreen (F11 or Alt+Enter toggles)");
    cli.add_flag("--debug-draw", out.debugDraw, "draw the colliders as wireframes over the scene");
    auto* screenshot = cli.add_option("--screenshot", out.screenshot,
                                      "run the frames at the fixed frame time, draw the last one into this PNG file "
                                      "and exit (no display needed)");
    auto* headless = cli.get_option("--headless");
    screenshot->excludes(headless);
    fullscreen->excludes(headless);
    fullscreen->excludes(screenshot);
    cli.add_flag("--profile", out.profile, "time the behaviours' hooks and log the slowest once a second");

    auto* scenario = cli.add_subcommand("scenario", "run scenario scripts; prints \"N passed, M failed\"");
    scenario->add_option("files", out.files, "scenario files")->required()->check(CLI::ExistingFile);
    auto* check = cli.add_subcommand("check-content", "validate every scene and prefab of content/");
    auto* describe =
        cli.add_subcommand("describe", "print the registered fields and methods of a type (all when none)");
    auto* describeType = describe->add_option("type", out.describeType, "a registered type name");
    auto* makeLevels = cli.add_subcommand("make-levels", "expand the level tables of content/levels into their scenes");
    makeLevels->add_flag("--check", out.checkOnly, "write nothing; exit 1 when a generated file is stale");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        return usageError(e.what());
    }
    if (scenario->parsed()) out.command = Command::Scenario;
    if (check->parsed()) out.command = Command::CheckContent;
    if (describe->parsed()) out.command = Command::Describe;
    if (makeLevels->parsed()) out.command = Command::MakeLevels;

    // A text option given as "" would quietly mean its default (--save "" was the home directory).
    const std::pair<CLI::Option*, const std::string*> texts[] = {
        {save, &out.savePath}, {scene, &out.scene}, {describeType, &out.describeType}};
    for (auto& [option, value] : texts)
        if (option->count() && value->empty()) return usageError(option->get_name() + ": must not be empty");

    if (windowOption->count() && !parseSize(window, out.windowWidth, out.windowHeight))
        return usageError("--window: expected WIDTHxHEIGHT such as 1280x720, each 1 to 16384");
    if (screenshot->count() && out.screenshot.empty()) return usageError("--screenshot: needs a file name");
    if (frames->count() && out.frames < 0) return usageError("--frames: must be 0 or more");
    if (seconds->count() && !(out.seconds >= 0)) return usageError("--seconds: must be 0 or more");
    if (!(out.dt >= 0.0001f && out.dt <= 1.f)) return usageError("--dt: must be between 0.0001 and 1");
    if (seconds->count()) {
        // The count is checked after the division: 1e30 seconds must not wrap into a negative number of frames.
        const double count = framesFor(out.seconds, out.dt);
        if (!(count <= INT32_MAX))
            return usageError("--seconds " + seconds->results().front() + " at --dt " +
                              (dt->count() ? dt->results().front() : std::string("1/60")) + " is more than " +
                              std::to_string(INT32_MAX) + " frames");
        out.frames = static_cast<int32_t>(count);
    }
    return -1;
}

}  // namespace app
