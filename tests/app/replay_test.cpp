// Recorded runs played back: the same result line, or a clear failure when the run goes another way.
#include <fstream>
#include <sstream>

#include "autopilot_test_support.h"

namespace app::testing {
namespace {

// Records a run of the test level to a file of lines, plays the file back and compares the
// outcome. The recording is plain text, so readLines() and writeLines() let a test take it apart,
// change one input and save it under another name for replay(). An unchanged recording must exit 0
// with the same result, while a changed or unusable one must exit 1.
std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file);
    for (const std::string& line : lines) out << line << '\n';
}

Played replay(const std::filesystem::path& file) {
    return play({"--replay", file.string(), "--log", "off"});
}

TEST(Replay, ARecordedRunEndsWithTheSameLine) {
    const auto file = scratchFolder() / "run.jsonl";
    // playLevel() drops its default options as soon as others are passed, so --autoplay and
    // --no-save have to be repeated beside --record.
    const Played recorded = playLevel(0, 4, {"--autoplay", "--no-save", "--record", file.string()});
    ASSERT_EQ(recorded.lines.size(), 1u);
    const Played replayed = replay(file);
    EXPECT_EQ(replayed.exit, 0);
    ASSERT_EQ(replayed.lines.size(), 1u);
    EXPECT_TRUE(autopilot::sameRun(recorded.lines[0], replayed.lines[0])) << recorded.lines[0] << "\n"
                                                                          << replayed.lines[0];
}

TEST(Replay, ARunThatGoesAnotherWayFailsTheCheck) {
    const auto dir = scratchFolder();
    const auto file = dir / "run.jsonl";
    playLevel(0, 4, {"--autoplay", "--no-save", "--record", file.string()});
    std::vector<std::string> lines = readLines(file);

    std::vector<std::string> noStart;  // nobody confirms the objective: the level never starts
    for (const std::string& l : lines)
        if (l.find("StartButton") == std::string::npos) noStart.push_back(l);
    // Exactly one line must have gone. If none matched, the recording would be unchanged and the
    // replay below would rightly succeed.
    ASSERT_EQ(noStart.size() + 1, lines.size());
    writeLines(dir / "no-start.jsonl", noStart);
    EXPECT_EQ(replay(dir / "no-start.jsonl").exit, 1);

    std::vector<std::string> broken = lines;  // a click on a button that is not there
    for (std::string& l : broken)
        if (auto at = l.find("StartButton"); at != std::string::npos) l.replace(at, 11, "GoneButton");
    writeLines(dir / "broken.jsonl", broken);
    EXPECT_EQ(replay(dir / "broken.jsonl").exit, 1);
}

TEST(Replay, AFileThatIsNotARecordingCannotStart) {
    const auto dir = scratchFolder();
    writeLines(dir / "empty.jsonl", {});
    // This line breaks off inside its object, while the next file holds complete JSON but starts
    // with an input frame where the header belongs.
    writeLines(dir / "garbage.jsonl", {"{\"frame\": 3"});
    writeLines(dir / "no-header.jsonl", {"{\"frame\": 3, \"input\": []}"});
    for (const char* name : {"empty.jsonl", "garbage.jsonl", "no-header.jsonl"}) {
        const Played p = replay(dir / name);
        EXPECT_EQ(p.exit, 1) << name;
        // No result line may appear, because the failure comes before a level is played.
        EXPECT_TRUE(p.lines.empty()) << name;
    }
}

}  // namespace
}  // namespace app::testing
