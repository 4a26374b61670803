// The store against real processes: one killed at random moments while it saves, and two copies saving at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/progress_store.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

// The real file system without the folder lock, to show that exclusive temporary names alone keep two writers
// from tearing the file.
class UnlockedFileSystem final : public FileSystem {
public:
    bool readFile(const std::string& p, std::string& out, std::size_t limit) override {
        return real().readFile(p, out, limit);
    }
    Created createFile(const std::string& p, const std::string& data) override { return real().createFile(p, data); }
    bool syncFile(const std::string& p) override { return real().syncFile(p); }
    bool rename(const std::string& a, const std::string& b) override { return real().rename(a, b); }
    bool renameNoReplace(const std::string& a, const std::string& b) override { return real().renameNoReplace(a, b); }
    bool remove(const std::string& p) override { return real().remove(p); }
    bool exists(const std::string& p) override { return real().exists(p); }
    bool syncDir(const std::string& d) override { return real().syncDir(d); }
    std::vector<std::string> list(const std::string& d) override { return real().list(d); }
    // Tells each caller that the folder is free and hands out a fresh lock object, so neither of
    // two stores finds it taken. The other calls go to the real file system, so real renames and
    // syncs still happen.
    std::shared_ptr<FolderLock> lockFolder(const std::string&, bool& busy) override {
        busy = false;
        return std::make_shared<FolderLock>();
    }
    std::string lastError() const override { return real().lastError(); }

private:
    static FileSystem& real() { return posixFileSystem(); }
};

// A child that loads the store and then saves KEY + 1, + 2, … for ever, writing each value to FD once set() has
// returned, that is once it is confirmed on disk. It never returns.
[[noreturn]] void saveForever(const std::string& path, FileSystem& fs, const std::string& key, int fd) {
    // Runs in the forked process, so the parent keeps its own log level.
    log::setLevel("off");
    ProgressStore store(path, fs);
    store.load();
    int32_t value = store.get(key);
    // The flag byte goes out ahead of every value; waitLoaded() and kill() rely on that order to
    // tell the flag from the numbers.
    const char saving = store.saving() ? 'S' : 'O';
    if (::write(fd, &saving, 1) != 1) ::_exit(2);
    for (;;) {
        store.set(key, ++value);
        // Raw bytes will do, since both ends are the same program on one machine. A pipe write
        // this small is atomic, so a kill cannot leave half a value behind.
        if (::write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) ::_exit(2);
    }
}

struct Child {
    pid_t pid = -1;
    int fd = -1;  // the read end of its confirmations
    // Set once waitLoaded() has taken the flag byte; kill() reads it to know whether that byte is
    // still in the pipe.
    bool started = false;
    bool saving = false;
};

// A failed pipe or fork leaves pid at -1, so callers must check for pid > 0 before they wait on
// the child or kill it.
Child spawn(const std::string& path, FileSystem& fs, const std::string& key) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // Does not return, so the child never runs on into the rest of the test body.
        saveForever(path, fs, key, fds[1]);
    }
    ::close(fds[1]);
    // With the parent's write end closed, the child is the only writer, and the read loop in
    // kill() meets end of file once the child is dead.
    return {pid, fds[0]};
}

// Waits until CHILD has loaded the store; false when it died first.
bool waitLoaded(Child& child) {
    char flag;
    // Blocks until the flag arrives; a child that died first closes the pipe, and the read gives
    // 0.
    if (::read(child.fd, &flag, 1) != 1) return false;
    child.started = true;
    child.saving = flag == 'S';
    return true;
}

// Kills CHILD and reads what it confirmed: whether it loaded, saving or not, and the last value it confirmed.
struct Confirmed {
    bool started = false;
    bool saving = false;
    std::optional<int32_t> last;
};
// The child is dead and reaped before the pipe is drained, so nothing more can arrive, and what it
// wrote stays readable after its death. CHILD is a copy: the caller's descriptor number is closed
// afterwards and must not be used again.
Confirmed kill(Child child) {
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(child.fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
    ::close(child.fd);
    Confirmed out{child.started, child.saving, {}};
    // Without waitLoaded() the first byte is still the flag. It has to come off before the values
    // are counted, or each of them would be read one byte out of place.
    if (!out.started && !bytes.empty()) {
        out = {true, bytes[0] == 'S', {}};
        bytes.erase(0, 1);
    }
    // Only the last whole value counts: 12 bytes hold 3 values, and the last starts at byte 8. The
    // copy avoids reading an int32_t from an unaligned address.
    if (std::size_t values = bytes.size() / sizeof(int32_t); values > 0) {
        int32_t v;
        std::memcpy(&v, bytes.data() + (values - 1) * sizeof v, sizeof v);
        out.last = v;
    }
    return out;
}

struct Loaded {
    bool ok;
    std::map<std::string, int32_t> values;
};
// The store is local and gone on return, so it does not hold the folder when the next round starts
// its children.
Loaded loadNow(const std::string& path) {
    ProgressStore store(path);
    bool ok = store.load();
    return {ok, store.values()};
}

bool anySetAside(const TempDir& dir) {
    for (auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

TEST(SaveProcesses, AGameKilledAtAnyMomentKeepsItsLastConfirmedValueOrTheNextOne) {
    TempDir dir;
    const std::string path = (dir.path() / "progress.json").string();
    // A fixed seed repeats the same delays on each run, though where in a save the kill lands
    // still depends on the scheduler.
    std::mt19937 random(20240611);
    log::Capture capture;
    int32_t onDisk = 0;
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child child = spawn(path, posixFileSystem(), "Counter");
        ASSERT_GT(child.pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        Confirmed confirmed = kill(child);
        // A child killed before its first confirmation leaves the value found in the round before
        // as the one to expect.
        const int32_t last = confirmed.last.value_or(onDisk);

        Loaded now = loadNow(path);
        ASSERT_TRUE(now.ok) << "the file did not load after a kill";
        const int32_t found = now.values.count("Counter") ? now.values.at("Counter") : 0;
        // If 43 was confirmed and the kill hit the save of 44, the file may hold 43, or 44 when
        // the save landed but its confirmation was never sent.
        ASSERT_TRUE(found == last || found == last + 1) << "confirmed " << last << ", found " << found;
        // Carries over what was found, not what was confirmed, because the next child loads and
        // counts on from the file.
        onDisk = found;
    }
    EXPECT_FALSE(anySetAside(dir));
    EXPECT_EQ(capture.errors(), 0);
}

struct TwoWriters {
    const char* name;
    bool locked;
};

class SaveProcessesTwoWriters : public testing::TestWithParam<TwoWriters> {};

TEST_P(SaveProcessesTwoWriters, TwoCopiesSavingAtOnceNeverLeaveAFileThatDoesNotLoad) {
    UnlockedFileSystem unlocked;
    FileSystem& fs = GetParam().locked ? posixFileSystem() : unlocked;
    TempDir dir;
    const std::string path = (dir.path() / "progress.json").string();
    std::mt19937 random(7);
    log::Capture capture;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child a = spawn(path, fs, "A");
        Child b = spawn(path, fs, "B");
        ASSERT_TRUE(a.pid > 0 && b.pid > 0);
        // Both must have loaded before the delay starts, so that the two are running side by side
        // when it ends.
        ASSERT_TRUE(waitLoaded(a) && waitLoaded(b));
        if (GetParam().locked) {
            EXPECT_NE(a.saving, b.saving) << "one copy saves, the other runs with saving off";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        kill(a);
        kill(b);

        Loaded now = loadNow(path);
        // Only loading is checked, not the values, since without the lock one copy may replace
        // what the other saved.
        ASSERT_TRUE(now.ok) << "the file did not load";
    }
    EXPECT_FALSE(anySetAside(dir));
    EXPECT_EQ(capture.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(, SaveProcessesTwoWriters,
                         testing::Values(TwoWriters{"WithTheFolderLock", true}, TwoWriters{"WithoutIt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveProcesses, ASecondCopySaysInOneLineThatItRunsWithSavingOffAndWritesNothing) {
    TempDir dir;
    const std::string path = (dir.path() / "progress.json").string();
    {
        // The inner scope ends this store before the holder starts, leaving the folder free for
        // the holder to save in.
        ProgressStore first(path);
        first.load();
        first.set("Coins", 7);
    }
    const std::string before = slurp(path);
    Child holder = spawn(path, posixFileSystem(), "Other");
    ASSERT_TRUE(waitLoaded(holder));
    ASSERT_TRUE(holder.saving);

    // Starts after the first store is done, so the single line counted below comes from the second
    // one.
    log::Capture capture;
    ProgressStore second(path);
    second.load();
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("saving off"), std::string::npos) << capture.lines()[0];
    EXPECT_FALSE(second.saving());
    kill(holder);

    // Read only after the holder is dead, as until then the file keeps changing. The second store
    // stays with saving off even though the folder is free again.
    const std::string held = slurp(path);
    second.set("Coins", 8);
    EXPECT_TRUE(second.flush());
    EXPECT_EQ(second.get("Coins"), 8) << "the game plays on with its values in memory";
    EXPECT_EQ(slurp(path), held) << "a copy with saving off wrote the file";
    EXPECT_NE(before, "");
}

}  // namespace
}  // namespace engine
