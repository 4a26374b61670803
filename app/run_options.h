// What the command line asked for.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

enum class Command { Play, Scenario, CheckContent, Describe, MakeLevels, Report };

/// Who plays: nobody, the autopilot in one level (declining or accepting the revive offer), or through the menus.
enum class Autoplay { Off, Level, Revive, Flow };

/// `firingpoint report`: which levels, with which launcher and seeds, in how many processes at once.
struct ReportOptions {
    int32_t mode = 0;        // 0: every mode scene that holds levels
    int32_t firstLevel = 0;  // --levels A-B
    int32_t lastLevel = -1;  // -1: up to the last level of the scene
    int32_t gun = 0;         // the starter launcher
    int32_t seeds = 3;       // seeds 1..N
    int32_t jobs = 0;        // 0: one per core
};

struct RunOptions {
    Command command = Command::Play;
    bool headless = false;
    int32_t frames = -1;    // how many frames a run plays: --frames, or --seconds (default 10 headless, 60 frames
                            // for a screenshot, until closed in a window: -1) at --dt
    double seconds = -1.0;  // -1: not given
    float dt = 1.f / 60.f;  // fixed frame time of headless runs
    uint32_t seed = 1;
    std::string savePath;  // empty: the user's data directory
    bool noSave = false;   // progress stays in memory
    std::string logLevel = "info";
    std::string scene;          // --scene
    int32_t mode = 0;           // --mode (0: not given)
    int32_t level = -1;         // --level
    int32_t gun = -1;           // --gun
    std::string ads = "ready";  // --ads ready|none|skip|fail
    std::string platform = "desktop";
    Autoplay autoplay = Autoplay::Off;
    int32_t levels = 1;          // --levels N of a flow run
    std::string record;          // --record FILE
    std::string replay;          // --replay FILE
    std::string overlay;         // --overlay DIR: scenes and prefabs that stand in for content/'s
    ReportOptions report;        // the report command
    int32_t windowWidth = 1280;  // --window WxH: the window's (or screenshot's) size in pixels
    int32_t windowHeight = 720;
    bool fullscreen = false;
    bool debugDraw = false;          // collider wireframes over the scene
    bool mute = false;               // --mute: no sound device
    std::string screenshot;          // --screenshot FILE.png
    std::vector<std::string> press;  // --press PATH: buttons a screenshot clicks before its frames
    bool profile = false;            // time behaviours' hooks and log the slowest each second
    std::vector<std::string> files;  // scenario files
    std::string describeType;        // describe TYPE
    bool checkOnly = false;          // make-levels --check
};

/// The frames SECONDS take at frame time DT, rounded up but forgiving the float error of DT (1 s at 0.02 is 50).
double framesFor(double seconds, float dt);

/// Parses ARGV into OUT; returns -1 to go on, else the exit code (0 after --help, 2 after a usage error).
int parseCommandLine(int argc, char** argv, RunOptions& out);

}  // namespace app
