// What the command line asked for.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

enum class Command { Play, Scenario, CheckContent, Describe, MakeLevels };

struct RunOptions {
    Command command = Command::Play;
    bool headless = false;
    int32_t frames = -1;    // how many frames a run plays: --frames, or --seconds at --dt; -1 when neither is given
    double seconds = -1.0;  // -1: not given
    float dt = 1.f / 60.f;  // fixed frame time of headless runs
    uint32_t seed = 1;
    std::string savePath;  // empty: the user's data directory
    std::string logLevel = "info";
    std::string scene;          // --scene
    int32_t mode = 0;           // --mode (0: not given)
    int32_t level = -1;         // --level
    int32_t gun = -1;           // --gun
    std::string ads = "ready";  // --ads ready|none|skip|fail
    std::string platform = "desktop";
    bool autoplay = false;
    int32_t windowWidth = 1280;  // --window WxH: the window's (or screenshot's) size in pixels
    int32_t windowHeight = 720;
    bool fullscreen = false;
    bool debugDraw = false;          // collider wireframes over the scene
    std::string screenshot;          // --screenshot FILE.png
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
