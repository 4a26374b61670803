// What the command line asked for.
#pragma once
#include <cstdint>
#include <string>

namespace app {

struct RunOptions {
    bool headless = false;
    int32_t frames = -1;        // -1: not given
    double seconds = -1.0;      // -1: not given
    float dt = 1.f / 60.f;      // fixed frame time of headless runs
    uint32_t seed = 1;
    std::string savePath;       // empty: the user's data directory
    std::string logLevel = "info";
};

/// Parses ARGV into OUT; returns -1 to go on, else the exit code (0 after --help, 2 after a usage error).
int parseCommandLine(int argc, char** argv, RunOptions& out);

}  // namespace app
