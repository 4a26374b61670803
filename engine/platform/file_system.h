// The small file layer under the progress store: the few calls a durable atomic replace needs,
// a real POSIX implementation, and an in-memory one that can lose power on purpose.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// Holds a folder's advisory lock until the last holder lets go.
class FolderLock {
public:
    virtual ~FolderLock() = default;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    /// Reads the whole file at PATH into OUT; false when it is missing, unreadable, not a regular file or larger
    /// than LIMIT bytes.
    virtual bool readFile(const std::string& path, std::string& out, std::size_t limit) = 0;
    enum class Created { Yes, Exists, Failed };
    /// Creates PATH, which must not exist yet (not even as a dangling link), and writes DATA; Exists when the name
    /// is taken. Not durable until syncFile(PATH).
    virtual Created createFile(const std::string& path, const std::string& data) = 0;
    /// Makes the content of PATH durable (fsync).
    virtual bool syncFile(const std::string& path) = 0;
    /// Atomically replaces TO with FROM; the new name is durable only after syncDir of its directory.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    /// Renames FROM to TO only when TO does not exist, so nothing is ever replaced; false when it does.
    virtual bool renameNoReplace(const std::string& from, const std::string& to) = 0;
    /// Removes PATH; true when it no longer exists afterwards (also when it never did).
    virtual bool remove(const std::string& path) = 0;
    /// True when PATH names an existing file.
    virtual bool exists(const std::string& path) = 0;
    /// Makes the names in directory DIR durable (fsync of the directory), committing renames, creations and removals.
    virtual bool syncDir(const std::string& dir) = 0;
    /// The names (not paths) in directory DIR, sorted; empty when it cannot be read.
    virtual std::vector<std::string> list(const std::string& dir) = 0;
    /// Takes the advisory lock of folder DIR without waiting; every caller in this process shares the holder. Null
    /// with BUSY set when another process holds it, null with BUSY clear when it cannot be taken at all.
    virtual std::shared_ptr<FolderLock> lockFolder(const std::string& dir, bool& busy) = 0;
    /// Why the last failed call on this thread failed, for log lines; empty when unknown.
    virtual std::string lastError() const { return {}; }
};

/// The real file system: open/write/fsync/rename and fsync of the directory, retrying EINTR and short writes. A
/// folder's lock is flock() on the file "firingpoint.lock" in it.
FileSystem& posixFileSystem();

/// A file system in memory that models power loss the way storage engines are tested: every file has
/// durable content and volatile (unsynced) content, and every change of a directory's names stays
/// pending until syncDir of that directory. crash() keeps only what was made durable. Not thread-safe.
class MemoryFileSystem : public FileSystem {
public:
    bool readFile(const std::string& path, std::string& out, std::size_t limit) override;
    Created createFile(const std::string& path, const std::string& data) override;
    bool syncFile(const std::string& path) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool renameNoReplace(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool exists(const std::string& path) override;
    bool syncDir(const std::string& dir) override;
    std::vector<std::string> list(const std::string& dir) override;
    std::shared_ptr<FolderLock> lockFolder(const std::string& dir, bool& busy) override;
    std::string lastError() const override { return lastError_; }

    /// From now on DIR's lock is held by another process, as a second copy of the game would find it.
    void lockElsewhere(const std::string& dir) { lockedElsewhere_.insert(dir); }

    /// Power loss: every file reverts to its last synced content, every pending name change is undone; clears
    /// failAfter.
    void crash();
    /// Power loss that still keeps the pending name changes whose bit is set in KEEP (bit i = i-th oldest), in order,
    /// because a disk may commit any of them before the power goes.
    void crash(std::uint64_t keep);
    /// Number of name changes (creations, renames, removals) not yet made durable by syncDir.
    std::size_t pendingNameChanges() const { return pending_.size(); }

    /// The N-th following operation (1 = the very next) and all later ones fail, as a full disk or a dead device
    /// would; followed by crash() it is power loss at that step. exists() never fails. A failing createFile
    /// leaves the first half of the data behind, as a disk that filled up mid-write does.
    void failAfter(int n);
    /// Operations succeed again (space was freed).
    void stopFailing() { failing_ = false; }
    /// Operations attempted so far (every call except exists, list and lockFolder), so a test can interrupt each
    /// step of a sequence.
    int operations() const { return operations_; }
    /// One line per attempted operation ("rename a -> b"), oldest first, for naming the step a test interrupted.
    const std::vector<std::string>& journal() const { return journal_; }

    /// Plants a file with CONTENT that is already durable, name and data, as if written long ago.
    void setFile(const std::string& path, const std::string& content);
    /// The current content of PATH, or nothing when it does not exist.
    std::optional<std::string> file(const std::string& path) const;
    /// Every existing path, sorted.
    std::vector<std::string> paths() const;

private:
    struct Inode {
        std::string durable;
        std::string current;
    };
    using Names = std::map<std::string, std::shared_ptr<Inode>>;
    struct NameChange {
        enum Kind { Create, Rename, Remove } kind;
        std::string dir;  // the directory whose syncDir commits it (a rename's target directory)
        std::string from, to;
        std::shared_ptr<Inode> inode;
    };

    bool step(const std::string& what);
    static void apply(Names& names, const NameChange& change);

    Names names_;    // what is visible now
    Names durable_;  // what a crash leaves
    std::vector<NameChange> pending_;
    bool failing_ = false;
    int okLeft_ = 0;
    int operations_ = 0;
    std::vector<std::string> journal_;
    std::string lastError_;
    std::set<std::string> lockedElsewhere_;
};

/// The directory part of PATH ("." when there is none), as syncDir wants it.
std::string parentDirectory(const std::string& path);

}  // namespace engine
