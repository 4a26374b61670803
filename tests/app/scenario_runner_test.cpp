// Scenario files that once aborted the runner, wrapped a number or read any file: each is one failing line
// naming the file and step, and the run goes on with the next file.
#include "app/scenario_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Writes scenario files into a temporary folder, runs them through runScenarios and checks the
// exit code and the printed lines. The fixture supplies write() for the files and run() for the
// captured output, and steps() wraps a list of steps into a whole scenario. The tests cover bad
// values, scene files in forbidden places and a run that goes on after a bad file. The last test
// needs no fixture: it only parses a text and looks at the frame count worked out for a step.
class ScenarioRunnerTest : public testing::Test {
protected:
    void SetUp() override { engine::log::setLevel("off"); }
    // The log level outlives the test object, so it is put back here for the tests that follow in
    // the same process.
    void TearDown() override { engine::log::setLevel("info"); }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // The lines the runner printed for FILES, and its exit code.
    std::pair<int, std::string> run(const std::vector<std::string>& files) {
        testing::internal::CaptureStdout();
        int code = runScenarios(files);
        // Text still waiting in the C buffer goes to the captured stream before it is read back.
        std::fflush(stdout);
        return {code, testing::internal::GetCapturedStdout()};
    }

    // temp must stay above dir: members are initialised in the order they are declared, and dir
    // refers to the path that temp holds.
    engine::TempDir temp{"fp-scenario"};
    const fs::path& dir = temp.path();
};

// LIST may hold several steps separated by commas. The runner's messages count them from 1, so a
// mistake in the second one is reported as step 2.
std::string steps(const std::string& list) {
    return R"({"name": "bad", "steps": [)" + list + "]}";
}

TEST_F(ScenarioRunnerTest, EveryBadValueIsOneLineNamingTheFileAndTheStep) {
    struct Case {
        std::string text;
        const char* line;  // what the one failing line holds after "FILE: "
    };
    // The large numbers are chosen to look harmless if they were cut to 32 bits: 4294967297 is
    // 2^32 + 1 and would become 1, and 1099511627776 is 2^40 and would become 0. 2147483648 is one
    // more than the largest 32-bit integer. The last row nests 100000 brackets, which must end as
    // a malformed file and not exhaust the stack.
    const Case cases[] = {
        // A value of the wrong type, step kind by step kind.
        {steps(R"({"expect-store": 5, "equals": 1})"), "step 1 (expect-store): expected a name, not 5"},
        {steps(R"({"scene": 3})"), "step 1 (scene): expected a name, not 3"},
        {steps(R"({"call": true})"), "step 1 (call): expected a target text"},
        {steps(R"({"set": ["x"], "value": 1})"), "step 1 (set): expected a target text"},
        {steps(R"({"expect": 1, "equals": 1})"), "step 1 (expect): expected a target text"},
        {steps(R"({"expect-global": null, "equals": 1})"), "step 1 (expect-global): expected a name, not null"},
        {steps(R"({"expect-scene": 1})"), "step 1 (expect-scene): expected a name, not 1"},
        {steps(R"({"expect-active": {}, "equals": true})"), "step 1 (expect-active): expected a name, not an object"},
        {steps(R"({"expect-text": 2, "equals": "x"})"), "step 1 (expect-text): expected a name, not 2"},
        {steps(R"({"expect-log": false})"), "step 1 (expect-log): expected a name, not false"},
        {steps(R"({"scene-file": 1})"), "step 1 (scene-file): expected the path of a scene file"},
        {steps(R"({"axis": "Horizontal", "value": "left"})"), "step 1 (axis): expected an axis needs a numeric"},
        {steps(R"({"expect": "Slider.value", "above": "3"})"), "step 1 (expect): expected above takes a number"},
        {steps(R"({"frames": 1}, {"expect": "Slider.value[99999999999999999999]", "equals": 1})"),
         "step 2 (expect): expected index [99999999999999999999] is not a number from 0 to"},
        // Counts and values that do not fit.
        {steps(R"({"advance": 1e30})"), "step 1 (advance): expected seconds from 0 to"},
        {steps(R"({"frames": 4294967297})"), "step 1 (frames): expected a whole number of frames from 0 to 1000000"},
        {steps(R"({"frames": -1})"), "step 1 (frames): expected a whole number of frames"},
        {steps(R"({"store": {"Cash": 1099511627776}})"),
         "step 1 (store): expected the value of Cash is not a 32-bit integer: 1099511627776"},
        {steps(R"({"call": "Slider.setValue", "args": [2147483648]})"), "step 1 (call): expected args: a 32-bit"},
        {steps(R"({"call": "Slider.setValue", "args": [1, 2, 3]})"),
         "step 1 (call): expected args: a list of up to two"},
        {R"({"seed": "seven", "steps": []})", "seed: expected a whole number"},
        {R"({"dt": 0, "steps": []})", "dt: expected a frame time from 0.0001 to 1"},
        // Shapes.
        {steps(R"({"expect": "Slider.value", "eqals": 1})"), "step 1 (expect): unknown key eqals"},
        {steps(R"({"expect": "Slider.value"})"), "step 1 (expect): expected exactly one of equals, near"},
        {steps(R"({"scene": "A", "frames": 1})"), "step 1: one action per step"},
        {steps(R"({"jump": 1})"), "step 1: no action"},
        {steps(R"(7)"), "step 1: expected an object"},
        {R"({"steps": [], "steps": []})", "malformed JSON: key \"steps\" appears twice"},
        {R"({"steps": [)" + std::string(100000, '[') + "]}", "malformed JSON: line 1, column"},
    };
    for (const Case& c : cases) {
        // The trace is cut short because one of the texts is over 100000 characters long.
        SCOPED_TRACE(c.text.substr(0, 120));
        const std::string file = write("bad.json", c.text);
        auto [code, out] = run({file});
        EXPECT_EQ(code, 1);
        // Position 0 means that nothing was printed ahead of the failing line.
        EXPECT_EQ(out.find(file + ": " + c.line), 0u) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << "one line, then the totals\n" << out;
        EXPECT_NE(out.find("0 passed, 1 failed"), std::string::npos) << out;
    }
}

TEST_F(ScenarioRunnerTest, SceneFilesAreReadOnlyBesideTheScenarioOrInTheContentAndNeverEchoed) {
    write("secret.txt", "SECRET-BYTES that are not a scene");
    // The folder serves two rows: as a directory given in place of a file, and as an existing step
    // in inner/../../, which goes down one level and up two and so ends outside the scenario's
    // folder.
    fs::create_directories(dir / "inner");
    const std::string outside = (fs::temp_directory_path() / "fp-outside-scene.json").string();
    // This is a valid scene on purpose, so that only its place can be the reason for refusing it.
    std::ofstream(outside) << R"({"name": "Outside", "objects": []})";
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {"../fp-outside-scene.json", "is outside the scenario's folder and the content folder"},
        {"inner/../../fp-outside-scene.json", "is outside the scenario's folder and the content folder"},
        {"secret.txt", "secret.txt:1: malformed JSON: syntax error"},
        {"inner", "inner: is a directory, not a file"},
        {"missing.json", "missing.json: cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string file = write("s.json", steps(R"({"scene-file": ")" + c.path + R"("})"));
        auto [code, out] = run({file});
        EXPECT_EQ(code, 1);
        // A scene file that fails is reported as a failed step of the scenario, so the line names
        // the scenario first and the scene file only in the reason.
        EXPECT_NE(out.find(file + ": step 1 (scene-file): expected a step that runs, found "), std::string::npos)
            << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        // secret.txt lies in an allowed folder and is really opened; the syntax error must give
        // its name and line without quoting its text.
        EXPECT_EQ(out.find("SECRET"), std::string::npos) << "the file's bytes were echoed: " << out;
    }
    // The file lies outside the fixture's folder, so it is removed by hand. The loop uses EXPECT,
    // not ASSERT, so a mismatch does not skip this line.
    fs::remove(outside);
}

TEST_F(ScenarioRunnerTest, ABadFileDoesNotStopTheNextOne) {
    const std::string bad = write("bad.json", steps(R"({"frames": "many"})"));
    const std::string good =
        write("good.json", steps(R"({"store": {"Cash": 5}}, {"expect-store": "Cash", "equals": 5})"));
    const std::string missing = (dir / "missing.json").string();
    // The good file comes last, after one that has a bad step and one that cannot be read, so its
    // pass shows that neither ended the run. The exit code is still 1, because a single failed
    // file is enough.
    auto [code, out] = run({bad, missing, good});
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find(bad + ": step 1 (frames)"), std::string::npos) << out;
    EXPECT_NE(out.find(missing + ": cannot be read"), std::string::npos) << out;
    EXPECT_NE(out.find("1 passed, 2 failed"), std::string::npos) << out;
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST(ScenarioScript, AdvanceRunsTheFramesItsSecondsTakeAtTheScenariosFrameTime) {
    struct Case {
        double dt, seconds;
        int32_t frames;
    };
    // Cutting off the fraction would be wrong here: 0.3 / 0.1 comes out just under 3 in doubles
    // and must still be 3 frames, and 0.01 seconds at 0.02 is half a frame and must be 1. Zero
    // seconds stay 0 frames.
    const Case cases[] = {{0.02, 1, 50},       {0.02, 0.5, 25}, {0.02, 0.01, 1},
                          {1.0 / 60, 10, 600}, {0.1, 0.3, 3},   {0.02, 0, 0}};
    for (const Case& c : cases) {
        Scenario s;
        std::string error;
        // std::to_string writes six decimals, so 1.0 / 60 reaches the parser as 0.016667. Ten
        // seconds are then 599.988 frame times, and 600 frames are expected.
        const std::string text =
            R"({"dt": )" + std::to_string(c.dt) + R"(, "steps": [{"advance": )" + std::to_string(c.seconds) + "}]}";
        ASSERT_TRUE(parseScenarioText(text, s, error)) << error;
        // The frame count is already fixed when the text is parsed, so no game has to run.
        EXPECT_EQ(s.steps.at(0).frames, c.frames) << text;
    }
}

}  // namespace
}  // namespace app
