// The settings file: written crash-safe beside the progress, read back limited to the ranges, and a damaged one
// costing only the settings, with one log line.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/file_system.h"
#include "engine/platform/settings_store.h"

namespace {

using engine::Settings;
using engine::SettingsStore;

// Both tests point a SettingsStore at this path in a fresh MemoryFileSystem and judge it by what
// load returns, what get gives and which files remain. The tests also list "data" by name, so that
// directory must change together with this path.
constexpr const char* kPath = "data/settings.json";

TEST(SettingsFileTest, ADamagedFileGivesTheDefaultsAndOneLogLineAndIsMovedAside) {
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"not JSON", "{\"format\": \"firingpoint-settings\", \"version\": 1, \"musicVolume\": "},
        {"not an object", "[1, 2, 3]"},
        {"another file's format", "{\"format\": \"firingpoint-progress\", \"version\": 1}"},
        {"a version to come", "{\"format\": \"firingpoint-settings\", \"version\": 9}"},
        {"a value of the wrong kind",
         "{\"format\": \"firingpoint-settings\", \"version\": 1, \"invertLook\": \"yes\"}"},
        {"empty", ""},
    };
    // Each case gets its own file system, so a file moved aside in one case cannot upset the count
    // of the next.
    for (const auto& c : cases) {
        engine::MemoryFileSystem fs;
        ASSERT_EQ(fs.createFile(kPath, c.text), engine::FileSystem::Created::Yes);
        // Capturing starts before load, so the line it logs is counted.
        engine::log::Capture log;
        SettingsStore store(kPath, fs);
        EXPECT_FALSE(store.load()) << c.what;
        EXPECT_EQ(store.get(), Settings{}) << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_EQ(log.count(kPath), 1) << c.what;
        EXPECT_FALSE(fs.exists(kPath)) << c.what << ": the damaged file is kept aside, not overwritten";
        // With kPath gone, the single entry left must be the damaged file under another name.
        EXPECT_EQ(fs.list("data").size(), 1u) << c.what;
    }
}

TEST(SettingsFileTest, SettingsComeBackAsSavedAndWithinTheirRanges) {
    engine::MemoryFileSystem fs;
    {
        // The inner scope ends this store before the second one reads, so the values checked below
        // must come from the file system.
        SettingsStore store(kPath, fs);
        EXPECT_TRUE(store.load()) << "no file yet is no fault";
        Settings s;
        s.lookSensitivityX = 2.5f;
        s.lookSensitivityY = 99.f;  // beyond the range: kept at its top
        s.invertLook = true;
        // Below the range: it reads back as 0, just as 99 becomes 5 above.
        s.musicVolume = -1.f;
        s.fullscreen = true;
        store.set(s);
        EXPECT_EQ(store.get().lookSensitivityY, 5.f);
        ASSERT_TRUE(store.flush());
    }
    SettingsStore again(kPath, fs);
    engine::log::Capture log;
    ASSERT_TRUE(again.load());
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_EQ(again.get().lookSensitivityX, 2.5f);
    EXPECT_EQ(again.get().lookSensitivityY, 5.f);
    EXPECT_TRUE(again.get().invertLook);
    EXPECT_EQ(again.get().musicVolume, 0.f);
    EXPECT_TRUE(again.get().fullscreen);
    EXPECT_EQ(fs.list("data"), std::vector<std::string>{"settings.json"}) << "no temporary file is left";
}

}  // namespace
