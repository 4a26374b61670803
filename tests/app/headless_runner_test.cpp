// A headless run that could not do its job says why on stderr and exits 1.
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A content folder of its own in a fresh directory that is the working directory while it lives, so the game
// finds it as it finds content/ beside the binary.
class ContentHere {
public:
    ContentHere() : old_(fs::current_path()) {
        fs::create_directories(dir_.path() / "content" / "scenes");
        fs::current_path(dir_.path());
    }
    ~ContentHere() { fs::current_path(old_); }
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(dir_.path() / "content" / rel) << text;
    }
    fs::path dir() const { return dir_.path(); }

private:
    engine::TempDir dir_{"fp-headless"};
    fs::path old_;
};

struct Outcome {
    int code;
    std::string err;
};

Outcome runWith(RunOptions options) {
    options.frames = 2;
    testing::internal::CaptureStderr();
    int code = runHeadless(options);
    return {code, testing::internal::GetCapturedStderr()};
}

TEST(HeadlessRunner, ASceneThatDoesNotLoadIsExitOneWithTheReason) {
    ContentHere content;
    content.write("build.json", R"({"scenes": ["Broken", "Fine"]})");
    content.write("scenes/Broken.json", R"({"name": "Broken", "objects": [{"name": }]})");
    content.write("scenes/Fine.json", R"({"name": "Fine", "objects": []})");
    RunOptions options;
    options.savePath = (content.dir() / "progress.json").string();

    Outcome first = runWith(options);
    EXPECT_EQ(first.code, 1);
    EXPECT_NE(first.err.find("could not start the first scene of the build list"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("Broken.json:1: malformed JSON"), std::string::npos) << first.err;

    options.scene = "Broken";
    Outcome named = runWith(options);
    EXPECT_EQ(named.code, 1);
    EXPECT_NE(named.err.find("could not load scene Broken"), std::string::npos) << named.err;

    options.scene = "Fine";
    EXPECT_EQ(runWith(options).code, 0);
}

TEST(HeadlessRunner, ProgressThatCannotBeSavedIsExitOneWithTheReason) {
    RunOptions options;
    options.mode = 1;  // starting a level writes the selection to the store
    options.level = 0;
    options.savePath = (fs::temp_directory_path() / "fp-no-such-dir" / "progress.json").string();
    Outcome out = runWith(options);
    EXPECT_EQ(out.code, 1);
    EXPECT_NE(out.err.find("could not save the progress: cannot save progress to '" + options.savePath),
              std::string::npos)
        << out.err;
}

}  // namespace
}  // namespace app
