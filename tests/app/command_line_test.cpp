// The command line refuses what it cannot run: numbers out of range after the arithmetic, empty texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_options.h"

namespace app {
namespace {

// Feeds argument lists to parseCommandLine and checks both outcomes: a refused list gives code 2
// and a message on stderr, an accepted one gives code -1 and filled options. Both tests go through
// parse(), which captures stderr around the call and returns code, text and options together.
// Nothing is played here; the rows look only at what the parser decided.
struct Parsed {
    int code;
    std::string err;
    RunOptions options;
};

Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "firingpoint");
    std::vector<char*> argv;
    // The pointers reach into the strings of args, so the program name has to be inserted first:
    // growing the vector later could move the strings and leave argv dangling.
    for (auto& a : args) argv.push_back(a.data());
    Parsed out;
    testing::internal::CaptureStderr();
    out.code = parseCommandLine(static_cast<int>(argv.size()), argv.data(), out.options);
    out.err = testing::internal::GetCapturedStderr();
    return out;
}

TEST(CommandLine, BadNumbersAndEmptyTextsAreUsageErrorsNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // 4294967297 is 2^32 + 1 and would turn into 1 if it were cut to 32 bits, so it has to be
    // refused, not wrapped.
    const Case cases[] = {
        {{"--seconds", "1e30", "--dt", "1"}, "--seconds 1e30 at --dt 1 is more than 2147483647 frames"},
        {{"--seconds", "inf"}, "--seconds inf at --dt 1/60 is more than"},
        {{"--seconds", "nan"}, "--seconds: must be 0 or more"},
        {{"--seconds", "-1"}, "--seconds: must be 0 or more"},
        {{"--frames", "4294967297"}, "--frames"},
        {{"--frames", "-3"}, "--frames: must be 0 or more"},
        {{"--dt", "1e-50"}, "--dt: must be between 0.0001 and 1"},
        {{"--dt", "1e50"}, "--dt: must be between 0.0001 and 1"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--save", ""}, "--save: must not be empty"},
        {{"--scene", ""}, "--scene: must not be empty"},
        {{"--log", ""}, "--log"},
        {{"--level", "11", "--mode", "1"}, "--level"},
        {{"describe", ""}, "type: must not be empty"},
        {{"scenario", ""}, "files"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (auto& a : c.args) line += "'" + a + "' ";
        SCOPED_TRACE(line);
        Parsed p = parse(c.args);
        EXPECT_EQ(p.code, 2);
        EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    }
}

TEST(CommandLine, HowLongARunPlaysIsCountedInFrames) {
    struct Case {
        std::vector<std::string> args;
        int32_t frames;
    };
    // An explicit length beats the default of --screenshot: 2 seconds at 0.1 give 20 frames, not
    // 60.
    const Case cases[] = {
        {{}, -1},  // a window plays until it is closed
        {{"--headless"}, 600},
        {{"--screenshot", "shot.png"}, 60},
        {{"--frames", "7"}, 7},
        {{"--screenshot", "shot.png", "--seconds", "2", "--dt", "0.1"}, 20},
        {{"--seconds", "1", "--dt", "0.02"}, 50},
        {{"--seconds", "0"}, 0},
        {{"--seconds", "35791394", "--dt", "1"}, 35791394},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        EXPECT_EQ(p.code, -1) << p.err;
        EXPECT_EQ(p.options.frames, c.frames);
    }
}

}  // namespace
}  // namespace app
