// The player's progress: named 32-bit integers kept on the device, never lost to a crash or a bad file.
//
// File PATH is human-readable JSON:
//   {"format": "firingpoint-progress", "version": 1, "values": {"key": 1, ...}, "checksum": "1a2b3c4d"}
// Keys that are not valid UTF-8 (JSON cannot hold them) go, hex-encoded, under "hexKeys" instead of "values".
// The checksum is the CRC-32 (lowercase hex) of the canonical text "firingpoint-progress\n1\n" followed by one
// "<byte length of key>:<key bytes>=<decimal value>\n" per entry in key order, so it does not depend on how the
// JSON happens to be laid out. PATH.bak holds the version before the current one, PATH.tmp-<pid>-<n> is a write in
// progress, PATH.damaged-<time> a damaged file that had no good copy, kept for the player. While a store is loaded
// it holds its folder's lock; a second copy of the game finds it taken and runs with saving off.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/file_system.h"

namespace engine {

// Not thread-safe: the game thread owns it.
class ProgressStore {
public:
    /// A store kept in the file PATH; call load() before use.
    explicit ProgressStore(std::string path, FileSystem& fs = posixFileSystem());
    /// Writes pending changes (coalescing mode) so that forgetting the last flush() loses nothing.
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    /// Takes the folder's lock and reads the file (or its backup when it is damaged); false when something damaged was
    /// found, after one log line that says where it went.
    bool load();
    /// The value of KEY, 0 when absent.
    int32_t get(const std::string& key) const;
    /// Sets KEY to VALUE and saves it (or only marks the store dirty in coalescing mode).
    void set(const std::string& key, int32_t value);
    /// True when KEY has a value.
    bool hasKey(const std::string& key) const;
    /// Forgets every value, on disk too: a later start looks like a fresh install and the old backup is dropped.
    void deleteAll();
    /// On: set() only marks dirty and flush() writes; off (the default): every change is written at once.
    void setCoalescing(bool on);
    /// Writes pending changes, if any; false (after a logged error) when the write failed, the store stays dirty.
    bool flush();
    /// True when there are changes not yet written.
    bool dirty() const { return dirty_; }
    /// Why the last write failed ("cannot save progress to …"); empty once one succeeds.
    const std::string& lastFailure() const { return lastFailure_; }
    /// False when this run keeps its changes in memory only: another copy holds the folder, or a damaged file
    /// could not be moved out of the way.
    bool saving() const { return !savingOff_; }
    /// The file the store lives in.
    const std::string& path() const { return path_; }
    /// Every value, by key.
    const std::map<std::string, int32_t>& values() const { return values_; }
    /// PREFIX followed by INDEX in decimal: ("UnlockedLevel", 2) -> "UnlockedLevel2".
    static std::string indexedKey(std::string_view prefix, int32_t index);

private:
    void changed();
    bool save();
    std::string keepAside(const std::vector<std::string>& paths);

    std::string path_;
    std::string bakPath_, dirPath_;  // beside it: its backup, and the directory a save syncs
    FileSystem& fs_;
    std::map<std::string, int32_t> values_;
    bool coalescing_ = false;
    bool dirty_ = false;
    bool mainTrusted_ = false;    // PATH holds a verified version, so it may become the backup
    bool dropBackup_ = false;     // after deleteAll: remove PATH.bak before the next write
    bool failureLogged_ = false;  // one error per run of failed writes, not one per frame
    bool savingOff_ = false;
    std::string lastFailure_;
    std::shared_ptr<FolderLock> lock_;
    std::string text_, scratch_, tmpPath_;  // a save's buffers, kept for the next one
};

/// SDL's per-user data directory for the game plus "progress.json"; the current directory (with a warning) when SDL has
/// none.
std::string defaultProgressPath();

}  // namespace engine
