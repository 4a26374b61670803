// The store on the real file system, and where it lives by default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/progress_store.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

TEST(PosixProgressStore, SavesReloadsAndKeepsABackup) {
    TempDir dir;
    const std::string path = (dir.path() / "progress.json").string();
    {
        ProgressStore store(path);
        EXPECT_TRUE(store.load());
        store.set("Coins", 5);
        store.set("Coins", 6);
        store.set("UnlockedLevel2", 1);
    }
    EXPECT_TRUE(fs::exists(path + ".bak"));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    auto doc = nlohmann::json::parse(slurp(path));
    EXPECT_EQ(doc["format"], "firingpoint-progress");
    EXPECT_EQ(doc["values"]["Coins"], 6);

    {
        ProgressStore store(path);
        EXPECT_TRUE(store.load());
        EXPECT_EQ(store.values(), (std::map<std::string, int32_t>{{"Coins", 6}, {"UnlockedLevel2", 1}}));
    }

    std::ofstream(path, std::ios::trunc) << "{\"format\": \"firingpoint-progress\", \"val";
    log::Capture capture;
    ProgressStore store(path);
    EXPECT_FALSE(store.load());
    EXPECT_EQ(store.values(), (std::map<std::string, int32_t>{{"Coins", 6}}));
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(PosixProgressStore, APlantedLinkIsNeverWrittenThroughAndTheFileStaysAFile) {
    TempDir dir;
    const std::string path = (dir.path() / "progress.json").string();
    const fs::path victim = dir.path() / "victim";
    ProgressStore store(path);
    store.load();
    // Where this and older builds would write: the fixed name, and the first names of this process.
    std::vector<std::string> planted = {path + ".tmp"};
    for (int n = 0; n < 8; ++n)
        planted.push_back(path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    for (auto& p : planted) fs::create_symlink(victim, p);
    store.set("Coins", 5);

    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << "the save became a link";
    EXPECT_FALSE(fs::exists(fs::symlink_status(victim))) << "the save wrote through a planted link";
    for (auto& p : planted) EXPECT_TRUE(fs::is_symlink(fs::symlink_status(p))) << p;
    ProgressStore again(path);
    EXPECT_TRUE(again.load());
    EXPECT_EQ(again.get("Coins"), 5);
}

TEST(PosixProgressStore, ADamagedFileWithoutABackupIsMovedAsideAndNeverOverwritten) {
    TempDir dir;
    const std::string path = (dir.path() / "progress.json").string();
    const std::string damaged = "{\"format\": \"firingpoint-progress\", \"values\": {\"Coins\": 12345";
    std::ofstream(path) << damaged;
    log::Capture capture;
    {
        ProgressStore store(path);
        EXPECT_FALSE(store.load());
        store.set("Coins", 1);
    }
    std::vector<fs::path> kept;
    for (auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("progress.json.damaged-", 0) == 0) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(slurp(kept[0]), damaged);
    ASSERT_EQ(capture.errors(), 1);
    EXPECT_NE(capture.lines()[0].find(kept[0].string()), std::string::npos) << capture.lines()[0];
    ProgressStore again(path);
    EXPECT_TRUE(again.load());
    EXPECT_EQ(again.get("Coins"), 1);
}

TEST(PosixProgressStore, AFolderThatIsNotAFileOrCannotBeWrittenGivesOneErrorNamingIt) {
    TempDir dir;
    fs::create_directory(dir.path() / "progress.json");  // a directory where the file should be
    const std::pair<std::string, std::string> cases[] = {
        {(dir.path() / "progress.json").string(), "progress.json"},
        {(dir.path() / "missing" / "progress.json").string(), "missing"},
    };
    for (auto& [path, named] : cases) {
        SCOPED_TRACE(path);
        ProgressStore store(path);
        store.load();
        log::Capture capture;
        store.set("Coins", 5);
        store.set("Coins", 6);
        EXPECT_FALSE(store.flush());
        ASSERT_EQ(capture.errors(), 1);
        EXPECT_NE(capture.lines()[0].find(named), std::string::npos) << capture.lines()[0];
        EXPECT_EQ(store.get("Coins"), 6);
        EXPECT_TRUE(store.dirty());
    }
}

// Sets or clears an environment variable for the life of the object.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~EnvOverride() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultProgressPath, IsInTheUserDataDirectory) {
    TempDir dir;
    EnvOverride data("XDG_DATA_HOME", dir.path().c_str());
    EXPECT_EQ(defaultProgressPath(), (dir.path() / "Brindlecove" / "FiringPoint" / "progress.json").string());
}

TEST(DefaultProgressPath, FallsBackToTheCurrentDirectoryWithAWarning) {
    EnvOverride data("XDG_DATA_HOME", nullptr);
    EnvOverride home("HOME", nullptr);
    log::Capture capture;
    EXPECT_EQ(defaultProgressPath(), "progress.json");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].rfind("warning: ", 0), 0u) << capture.lines()[0];
}

}  // namespace
}  // namespace engine
