// The autopilot's options, and the output discipline of an autopilot run.
#include <nlohmann/json.hpp>

#include "autopilot_test_support.h"
#include "engine/scene/field_json.h"

namespace app::testing {
namespace {

// Options are judged in combination: the first three rows are accepted with -1, the others refused
// with exit code 2. Each row gets a fresh RunOptions, so nothing carries over from the row before.
TEST(AutopilotOptions, AreCheckedTogether) {
    struct Case {
        std::vector<std::string> args;
        int code;  // -1: goes on
        Autoplay autoplay;
    };
    const Case cases[] = {
        {{"--autoplay", "--mode", "1", "--level", "0"}, -1, Autoplay::Level},
        {{"--autoplay", "revive", "--mode", "1", "--level", "0"}, -1, Autoplay::Revive},
        {{"--autoplay", "flow", "--levels", "3"}, -1, Autoplay::Flow},
        {{"--autoplay"}, 2, Autoplay::Level},                                        // no level to play
        {{"--autoplay", "flow", "--mode", "1", "--level", "0"}, 2, Autoplay::Flow},  // flow starts at consent
        {{"--autoplay", "twice", "--mode", "1", "--level", "0"}, 2, Autoplay::Off},
        {{"--levels", "2", "--mode", "1", "--level", "0"}, 2, Autoplay::Off},  // only a flow plays levels on
        {{"--record", "x.jsonl", "--mode", "1", "--level", "0"}, 2, Autoplay::Off},
        {{"--replay", FP_AUTOPILOT_FIXTURE "/scenes/FlyStrike.json", "--mode", "1", "--level", "0"}, 2, Autoplay::Off},
        {{"--no-save", "--save", "p.json"}, 2, Autoplay::Off},
        {{"report", "--levels", "3-1"}, 2, Autoplay::Off},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The parser receives a program name in front, as main would.
        args.insert(args.begin(), "firingpoint");
        std::vector<char*> argv;
        // These pointers lead into the strings of `args`, so the vector must be complete first;
        // inserting afterwards could leave them dangling.
        for (std::string& a : args) argv.push_back(a.data());
        RunOptions options;
        std::string text;
        for (const std::string& a : c.args) text += a + " ";
        EXPECT_EQ(parseCommandLine(static_cast<int>(argv.size()), argv.data(), options), c.code) << text;
        // After a refusal the autoplay value is not compared, so that column has no effect in rows
        // with code 2.
        if (c.code < 0) {
            EXPECT_EQ(options.autoplay, c.autoplay) << text;
        }
    }
}

// Runs the game as a child process and keeps its two output streams apart: the result belongs on
// standard output, the log on standard error.
TEST(AutopilotOptions, ALevelRunPrintsOneJsonLineAndNothingElse) {
    // Logging at info gives the run something to write, which the last check of this test relies
    // on.
    const report::ChildResult r = runGame({"--headless", "--mode", "1", "--level", "0", "--autoplay", "--no-save",
                                           "--overlay", kFixture, "--log", "info"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Must come before the newline check: for empty output size() - 1 wraps around to npos, which
    // is also what find returns, and the comparison would pass.
    ASSERT_FALSE(r.out.empty());
    // The first newline has to be the last character, which rules out a second line as well as a
    // missing line end.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    const engine::Json line = engine::Json::parse(r.out);
    EXPECT_EQ(line["result"], "completed");
    // Only the presence of these keys is checked, as values such as wall_ms differ from run to
    // run.
    for (const char* key : {"mode", "level", "gun", "seed", "kills", "targets", "rockets", "budget", "time", "limit",
                            "health", "civilians", "frames", "wall_ms"})
        EXPECT_TRUE(line.contains(key)) << key;
    EXPECT_FALSE(r.err.empty()) << "the log goes to standard error";
}

// Covers an unknown scene, a scene without a level and an absent overlay folder. Each must end
// with a non-zero code, leave standard output empty and name its cause in the log.
TEST(AutopilotOptions, ARunThatCannotStartSaysWhyAndExitsWithOne) {
    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
    for (const Case& c :
         {Case{{"--scene", "NoSuchScene"}, "NoSuchScene"}, Case{{"--scene", "MainMenu"}, "holds no level to play"},
          Case{{"--mode", "1", "--level", "0", "--overlay", "/no/such/folder"}, "/no/such/folder"}}) {
        // Flags common to the cases come first; each case then appends its own.
        std::vector<std::string> args = {"--headless", "--autoplay", "--no-save"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const report::ChildResult r = runGame(args);
        EXPECT_NE(r.exitCode, 0) << c.why;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace app::testing
