// The power-loss model itself: if it forgave too much, every crash test of the store would pass for nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/file_system.h"

namespace engine {
namespace {

using Files = std::map<std::string, std::string>;

Files contents(const MemoryFileSystem& fs) {
    Files out;
    for (auto& p : fs.paths()) out[p] = *fs.file(p);
    return out;
}

struct CrashCase {
    const char* name;
    std::function<void(MemoryFileSystem&)> before;  // runs on a disk holding d/old = "old" (durable)
    Files afterCrash;
};

TEST(MemoryFileSystem, CrashKeepsOnlyWhatWasMadeDurable) {
    const CrashCase cases[] = {
        {"unsynced new file is gone", [](auto& fs) { fs.createFile("d/new", "x"); }, {{"d/old", "old"}}},
        {"synced file without directory sync is gone",
         [](auto& fs) {
             fs.createFile("d/new", "x");
             fs.syncFile("d/new");
         },
         {{"d/old", "old"}}},
        {"directory sync without file sync keeps an empty file",
         [](auto& fs) {
             fs.createFile("d/new", "x");
             fs.syncDir("d");
         },
         {{"d/new", ""}, {"d/old", "old"}}},
        {"file and directory synced survive",
         [](auto& fs) {
             fs.createFile("d/new", "x");
             fs.syncFile("d/new");
             fs.syncDir("d");
         },
         {{"d/new", "x"}, {"d/old", "old"}}},
        {"rename without directory sync is undone",
         [](auto& fs) {
             fs.createFile("d/new", "x");
             fs.syncFile("d/new");
             fs.syncDir("d");
             fs.rename("d/new", "d/old");
         },
         {{"d/new", "x"}, {"d/old", "old"}}},
        {"rename made durable by its directory",
         [](auto& fs) {
             fs.rename("d/old", "d/moved");
             fs.syncDir("d");
         },
         {{"d/moved", "old"}}},
        {"syncing another directory commits nothing here",
         [](auto& fs) {
             fs.rename("d/old", "d/moved");
             fs.syncDir("e");
         },
         {{"d/old", "old"}}},
        {"removal without directory sync is undone", [](auto& fs) { fs.remove("d/old"); }, {{"d/old", "old"}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem fs;
        fs.setFile("d/old", "old");
        c.before(fs);
        fs.crash();
        EXPECT_EQ(contents(fs), c.afterCrash);
    }
}

TEST(MemoryFileSystem, CrashCanKeepAnySubsetOfPendingNameChanges) {
    MemoryFileSystem fs;
    fs.setFile("a", "A");
    fs.setFile("b", "B");
    fs.rename("a", "x");  // change 0
    fs.remove("b");       // change 1
    ASSERT_EQ(fs.pendingNameChanges(), 2u);
    fs.crash(0b10);
    EXPECT_EQ(contents(fs), (Files{{"a", "A"}}));
    EXPECT_EQ(fs.pendingNameChanges(), 0u);
}

TEST(MemoryFileSystem, FailAfterFailsThatStepAndEveryLaterOneUntilCrash) {
    using Created = FileSystem::Created;
    MemoryFileSystem fs;
    fs.failAfter(2);
    EXPECT_EQ(fs.createFile("f", "0123456789"), Created::Yes);
    EXPECT_FALSE(fs.syncFile("f"));
    EXPECT_EQ(fs.createFile("g", "abcdefgh"), Created::Failed);
    EXPECT_EQ(fs.file("g"), "abcd") << "a failed write leaves a partial file, like a full disk";
    EXPECT_EQ(fs.operations(), 3);
    EXPECT_EQ(fs.journal().back(), "createFile g");
    EXPECT_FALSE(fs.lastError().empty());
    fs.crash();
    EXPECT_EQ(fs.createFile("f", "x"), Created::Yes);
}

TEST(MemoryFileSystem, CreationAndNoReplaceRenameNeverTouchAnExistingFile) {
    using Created = FileSystem::Created;
    MemoryFileSystem fs;
    fs.setFile("d/a", "A");
    fs.setFile("d/b", "B");
    EXPECT_EQ(fs.createFile("d/a", "new"), Created::Exists);
    EXPECT_FALSE(fs.renameNoReplace("d/a", "d/b"));
    EXPECT_TRUE(fs.renameNoReplace("d/a", "d/c"));
    EXPECT_EQ(contents(fs), (Files{{"d/b", "B"}, {"d/c", "A"}}));
    EXPECT_EQ(fs.list("d"), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(fs.list("e").empty());
}

TEST(MemoryFileSystem, AFolderLockedElsewhereIsBusyAndOthersAreShared) {
    MemoryFileSystem fs;
    bool busy = true;
    auto first = fs.lockFolder("d", busy);
    EXPECT_FALSE(busy);
    auto second = fs.lockFolder("d", busy);
    EXPECT_TRUE(first && second) << "one process shares its folder";
    fs.lockElsewhere("d");
    EXPECT_EQ(fs.lockFolder("d", busy), nullptr);
    EXPECT_TRUE(busy);
}

}  // namespace
}  // namespace engine
