/*
 * Turns the command line into RunOptions and tells the caller how to go on: -1 to run with them, 0
 * after printing the help, 2 after a usage error. CLI11 handles the first pass, with single
 * values, ranges and options that need or exclude each other. A second pass in parseCommandLine
 * covers what depends on parsed text or on several options, using the small parsers above it and
 * framesFor. The subcommand and the autopilot kind are settled before the default frame count is
 * chosen, because it depends on both.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>

#include "app/run_options.h"

namespace app {
namespace {
// Returns the exit status as well as printing, so a check can report and leave in one return
// statement.
int usageError(const std::string& message) {
    std::cerr << "firingpoint: " << message << "\n"
              << "Run 'firingpoint --help' for the options.\n";
    return 2;
}

// "1280x720" into WIDTH and HEIGHT; false when TEXT is no size.
bool parseSize(const std::string& text, int32_t& width, int32_t& height) {
    // For 1280x720 the separator is at 4 and both sides hold a number. An x at the very start or
    // end leaves one side empty and is refused. width and height are written only after all
    // checks, so a refused text leaves them alone.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    try {
        size_t used = 0;
        const int w = std::stoi(text.substr(0, x), &used);
        // stoi stops quietly at the first character that is no digit, so 12ax720 would pass as 12
        // without comparing how much was used. Text with no number and numbers too large for an
        // int throw instead, and the catch below turns that into false.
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

// from_chars takes no leading blanks or plus sign, and comparing ptr with end refuses trailing
// text such as 3a. Empty text fails as well. out can already hold a value when the result is
// false, so use it only after true.
bool parseIndex(std::string_view text, int32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

// "A-B" or "A": level indices from 0.
bool parseLevelRange(const std::string& text, ReportOptions& out) {
    // 0-10 gives 0 and 10, and a lone 4 gives 4 for both ends. Texts such as 5-, -3 and 3-4-5 fail
    // in parseIndex, and 5-2 fails because its ends are reversed. No upper bound is checked here.
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!parseIndex(text, out.firstLevel)) return false;
        out.lastLevel = out.firstLevel;
        return true;
    }
    return parseIndex(std::string_view(text).substr(0, dash), out.firstLevel) &&
           parseIndex(std::string_view(text).substr(dash + 1), out.lastLevel) && out.firstLevel <= out.lastLevel;
}

// Names other than revive and flow mean Level, so call this only when --autoplay was given;
// otherwise its empty text would switch the autopilot on.
Autoplay autoplayKind(const std::string& name) {
    if (name == "revive") return Autoplay::Revive;
    if (name == "flow") return Autoplay::Flow;
    return Autoplay::Level;
}
}  // namespace

// Rounds up, so a started frame counts: 0.015 seconds at 0.01 is 1.5 and gives 2 frames. As a
// float, 0.01 is slightly too small, so 1 second comes to about 100.000002, which ceil alone would
// make 101; the subtraction brings it back to 100. The margin stops growing at half a frame, and 0
// seconds gives 0. The result stays a double so that the caller can check its range before
// converting.
double framesFor(double seconds, float dt) {
    // A float frame time is off by up to 6e-8 of itself; a quotient that far above a whole number is that number.
    const double exact = seconds / dt;
    return std::ceil(exact - std::clamp(std::fabs(exact) * 1e-6, 1e-6, 0.5));
}

int parseCommandLine(int argc, char** argv, RunOptions& out) {
    CLI::App cli{"Firing Point: a first-person rocket-launcher shooting game", "firingpoint"};
    cli.add_flag("--headless", out.headless, "run the game loop without a window (fixed frame time, seeded)");
    // The option pointers belong to cli and are used again after parsing: count() tells an option
    // that was given from one that merely holds its default.
    auto* frames = cli.add_option("--frames", out.frames, "how many frames to run");
    auto* seconds = cli.add_option("--seconds", out.seconds, "how many seconds of unscaled game time to run");
    frames->excludes(seconds);
    auto* dt = cli.add_option("--dt", out.dt, "the fixed frame time in seconds (0.0001 to 1)");
    cli.add_option("--seed", out.seed, "seed of the game's random numbers");
    auto* save = cli.add_option("--save", out.savePath, "the progress file (default: the user's data directory)");
    cli.add_flag("--no-save", out.noSave, "keep progress in memory: the progress file is neither read nor written")
        ->excludes(save);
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
    // The two needs calls make --mode and --level a pair, so neither can be given alone.
    level->needs(mode);
    mode->needs(level);
    cli.add_option("--ads", out.ads, "advert simulation: ready, none, skip or fail")
        ->check(CLI::IsMember({"ready", "none", "skip", "fail"}));
    cli.add_option("--platform", out.platform, "the platform the game believes it runs on: desktop, android or ios")
        ->check(CLI::IsMember({"desktop", "android", "ios"}));
    // The value is optional, and a bare --autoplay comes out as Level like the word itself. The
    // text is held here and translated after parsing.
    std::string autoplay;
    auto* pilot = cli.add_option("--autoplay", autoplay,
                                 "the autopilot plays: the level (declining the revive offer), 'revive' (accepting "
                                 "it) or 'flow' (through the menus, level after level)")
                      ->expected(0, 1)
                      ->default_str("level")
                      ->check(CLI::IsMember({"level", "revive", "flow"}));
    auto* levels = cli.add_option("--levels", out.levels, "how many levels an '--autoplay flow' run plays")
                       ->check(CLI::Range(1, 44));
    auto* record = cli.add_option("--record", out.record, "write the run's seed and input, frame by frame, to FILE");
    auto* replay = cli.add_option("--replay", out.replay, "play a recorded run back and check its result line")
                       ->check(CLI::ExistingFile);
    record->needs(pilot);
    replay->excludes(pilot)->excludes(record)->excludes(mode)->excludes(scene)->excludes(save);
    auto* overlay = cli.add_option("--overlay", out.overlay,
                                   "a content folder whose scenes and prefabs stand in for content/'s (tests)")
                        ->check(CLI::ExistingDirectory);
    replay->excludes(overlay);
    std::string windowSize;
    auto* windowOption = cli.add_option("--window", windowSize, "the window's size, WIDTHxHEIGHT (default 1280x720)");
    auto* fullscreen = cli.add_flag("--fullscreen", out.fullscreen, "start in fullscreen (F11 or Alt+Enter toggles)");
    cli.add_flag("--debug-draw", out.debugDraw, "draw the colliders as wireframes over the scene");
    cli.add_flag("--mute", out.mute, "play without sound (no sound device is opened)");
    auto* screenshot = cli.add_option("--screenshot", out.screenshot,
                                      "run the frames at the fixed frame time, draw the last one into this PNG file "
                                      "and exit (no display needed)");
    auto* press = cli.add_option("--press", out.press,
                                 "with --screenshot: click the button at this object path of the scene first, or "
                                 "hold the on-screen control there (repeatable, in order)");
    press->needs(screenshot);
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
    auto* report = cli.add_subcommand("report", "play levels with the autopilot in parallel and print a table");
    report->add_option("--mode", out.report.mode, "only this mode (1 to 4); default: every mode scene with levels")
        ->check(CLI::Range(1, 4));
    // The report's --levels takes a range as text, while the main option of the same name takes a
    // number of levels. They are separate options with separate checks below.
    std::string range;
    report->add_option("--levels", range, "level indices A-B (or one index A); default: every level");
    report->add_option("--gun", out.report.gun, "the launcher (default 0, the starter)")->check(CLI::Range(0, 6));
    report->add_option("--seeds", out.report.seeds, "play seeds 1 to N (default 3)")->check(CLI::Range(1, 1000));
    report->add_option("--jobs", out.report.jobs, "runs at once (default: one per core)")->check(CLI::Range(1, 256));
    report->add_option("--overlay", out.overlay, "a content folder whose scenes stand in for content/'s (tests)")
        ->check(CLI::ExistingDirectory);
    // CallForHelp derives from ParseError, so it has to be caught first or --help would end as a
    // usage error.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        return usageError(e.what());
    }
    // Without a subcommand out.command keeps the value it came in with.
    if (scenario->parsed()) out.command = Command::Scenario;
    if (check->parsed()) out.command = Command::CheckContent;
    if (describe->parsed()) out.command = Command::Describe;
    if (makeLevels->parsed()) out.command = Command::MakeLevels;
    if (report->parsed()) out.command = Command::Report;
    if (pilot->count()) out.autoplay = autoplayKind(autoplay);

    // A text option given as "" would quietly mean its default (--save "" was the home directory).
    const std::pair<CLI::Option*, const std::string*> texts[] = {
        {save, &out.savePath}, {scene, &out.scene}, {describeType, &out.describeType}};
    for (auto& [option, value] : texts)
        if (option->count() && value->empty()) return usageError(option->get_name() + ": must not be empty");

    if (windowOption->count() && !parseSize(windowSize, out.windowWidth, out.windowHeight))
        return usageError("--window: expected WIDTHxHEIGHT such as 1280x720, each 1 to 16384");
    if (screenshot->count() && out.screenshot.empty()) return usageError("--screenshot: must not be empty");
    if (frames->count() && out.frames < 0) return usageError("--frames: must be 0 or more");
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too;
    // the check of --dt works the same way. That check must also stay ahead of framesFor, which
    // divides by dt.
    if (seconds->count() && !(out.seconds >= 0)) return usageError("--seconds: must be 0 or more");
    if (!(out.dt >= 0.0001f && out.dt <= 1.f)) return usageError("--dt: must be between 0.0001 and 1");
    // A replay counts as an autopilot run here, so it is not cut off at the default length either.
    const bool autopilot = out.autoplay != Autoplay::Off || !out.replay.empty();
    const bool inWindow = out.command == Command::Play && !out.headless && out.screenshot.empty() && !autopilot;
    if (!frames->count() && !seconds->count() && (inWindow || autopilot || !out.screenshot.empty())) {
        // A window plays until it is closed and the autopilot until its levels end (it caps the run itself); a
        // screenshot is taken after a second of play.
        out.frames = out.screenshot.empty() ? -1 : 60;
    } else if (!frames->count()) {
        // The count is checked after the division: 1e30 seconds must not wrap into a negative number of frames.
        const double count = framesFor(seconds->count() ? out.seconds : 10.0, out.dt);
        // The negated form also catches an infinite count. Converting a double beyond the int32
        // range would be undefined, so this has to come before the cast. The message repeats the
        // values as they were typed.
        if (!(count <= INT32_MAX))
            return usageError("--seconds " + (seconds->count() ? seconds->results().front() : std::string("10")) +
                              " at --dt " + (dt->count() ? dt->results().front() : std::string("1/60")) +
                              " is more than " + std::to_string(INT32_MAX) + " frames");
        out.frames = static_cast<int32_t>(count);
    }
    if (!range.empty() && !parseLevelRange(range, out.report)) return usageError("--levels: expected A-B, e.g. 0-10");
    if (levels->count() && out.autoplay != Autoplay::Flow) return usageError("--levels: needs --autoplay flow");
    if (out.autoplay == Autoplay::Flow && (mode->count() || scene->count()))
        return usageError("--autoplay flow: starts at the first scene; --mode and --scene do not apply");
    // Flow finds its own way through the menus, but the other two kinds need a starting point.
    // Testing mode is enough for the first form, as it cannot be given without a level.
    if ((out.autoplay == Autoplay::Level || out.autoplay == Autoplay::Revive) && !mode->count() && !scene->count())
        return usageError("--autoplay: needs --mode M --level L (or --scene NAME); menus need --autoplay flow");
    return -1;
}

}  // namespace app
