// What the command line asked for.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

enum class Command { Play, Scenario, CheckContent, Describe };

struct RunOptions {
    Command command = Command::Play;
    bool headless = false;
    int32_t frames = -1;    // -1: not given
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
    bool profile = false;            // time behaviours' hooks and log the slowest each second
    std::vector<std::string> files;  // scenario files
    std::string describeType;        // describe TYPE
};

/// Parses ARGV into OUT; returns -1 to go on, else the exit code (0 after --help, 2 after a usage error).
int parseCommandLine(int argc, char** argv, RunOptions& out);

}  // namespace app
