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

namespace engine {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "fp-progress-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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

TEST(PosixProgressStore, WriteIntoAMissingDirectoryIsOneErrorAndKeepsTheValue) {
    TempDir dir;
    ProgressStore store((dir.path() / "no-such-dir" / "progress.json").string());
    store.load();
    log::Capture capture;
    store.set("Coins", 5);
    store.set("Coins", 6);
    EXPECT_EQ(capture.errors(), 1);
    EXPECT_NE(capture.lines().at(0).find("no-such-dir"), std::string::npos) << capture.lines()[0];
    EXPECT_EQ(store.get("Coins"), 6);
    EXPECT_TRUE(store.dirty());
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
