/*
 * Implements the file layer with direct system calls, storing the reason for a failure per thread
 * for lastError. Writing and making durable are separate steps: createFile writes the content,
 * syncFile flushes it, rename puts it in place and syncDir commits the name. A durable replace
 * needs them in that order, because a name committed before its content could point to incomplete
 * data after a power loss. Folder locks are shared within the process through a map of weak
 * pointers guarded by a mutex.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "engine/platform/file_system.h"

namespace engine {

namespace {

// Per thread, so two threads saving different files do not mix up each other's reasons.
thread_local std::string tlsLastError;

// Returns false so that callers can record the reason and leave in one statement. ERR is passed in
// because a close in between may change errno. Successful calls do not clear the stored text.
bool fail(const char* what, const std::string& path, int err) {
    tlsLastError = std::string(what) + " " + path + ": " + std::strerror(err);
    return false;
}

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        // O_CLOEXEC keeps descriptors out of programs the process starts. An inherited lock
        // descriptor would keep the folder locked after this process closed its own.
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Retrying close after EINTR could close a descriptor another thread just got; Linux has already released it.
bool closeChecked(int fd) {
    return ::close(fd) == 0 || errno == EINTR;
}

bool fsyncRetrying(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write may accept fewer bytes than asked: if 4096 of 10000 are taken, the loop goes on
        // with the remaining 5904. Empty data makes no write and succeeds.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Holds the open lock file; closing it is what releases the lock.
class PosixFolderLock final : public FolderLock {
public:
    // Takes ownership of FD, which must already hold the lock.
    explicit PosixFolderLock(int fd) : fd_(fd) {}
    ~PosixFolderLock() override { ::close(fd_); }

private:
    int fd_;
};

class PosixFileSystem final : public FileSystem {
public:
    bool readFile(const std::string& path, std::string& out, std::size_t limit) override {
        // O_NONBLOCK: a FIFO planted in the file's place must not hang the game; a regular file ignores it.
        int fd = openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return fail("open", path, errno);
        struct stat st;
        // The type is checked on the open descriptor, not on the path, so it describes the very
        // file that is read even if the name is replaced meanwhile.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            tlsLastError = path + " is not a regular file";
            return false;
        }
        std::string data;
        char buffer[16384];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                int err = errno;
                ::close(fd);
                return fail("read", path, err);
            }
            if (n == 0) break;
            // The limit applies to the bytes actually read, so a file that grows during the read
            // is caught too. With a limit of 20000, a first block of 16384 passes and 3617 more
            // bytes fail.
            if (data.size() + static_cast<std::size_t>(n) > limit) {
                ::close(fd);
                tlsLastError = path + " is larger than " + std::to_string(limit) + " bytes";
                return false;
            }
            // Running out of memory is turned into an ordinary failure, and the descriptor is
            // closed on that path too.
            try {
                data.append(buffer, static_cast<std::size_t>(n));
            } catch (const std::bad_alloc&) {
                ::close(fd);
                return fail("read", path, ENOMEM);
            }
        }
        ::close(fd);
        // OUT is assigned only here, so a failed read leaves the caller's string as it was.
        out = std::move(data);
        return true;
    }

    Created createFile(const std::string& path, const std::string& data) override {
        // O_EXCL refuses any existing name, a planted link included; O_NOFOLLOW says so twice.
        int fd = openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        if (fd < 0) {
            int err = errno;
            fail("create", path, err);
            return err == EEXIST ? Created::Exists : Created::Failed;
        }
        // A failed write leaves the partly written file in place, so a later create under the same
        // name returns Exists until it is removed.
        if (!writeAll(fd, data)) {
            int err = errno;
            ::close(fd);
            fail("write", path, err);
            return Created::Failed;
        }
        // Delayed-allocation file systems report ENOSPC or EIO only at close.
        if (!closeChecked(fd)) {
            fail("close", path, errno);
            return Created::Failed;
        }
        return Created::Yes;
    }

    bool syncFile(const std::string& path) override {
        // A fresh descriptor is enough, because fsync flushes the file's data whichever descriptor
        // wrote it.
        int fd = openRetrying(path.c_str(), O_RDONLY);
        if (fd < 0) return fail("open", path, errno);
        bool ok = fsyncRetrying(fd);
        int err = errno;
        ::close(fd);
        return ok || fail("fsync", path, err);
    }

    bool rename(const std::string& from, const std::string& to) override {
        // Both paths must be on the same file system; otherwise the call fails with EXDEV.
        if (::rename(from.c_str(), to.c_str()) != 0) return fail("rename", from + " -> " + to, errno);
        return true;
    }

    bool renameNoReplace(const std::string& from, const std::string& to) override {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
        // Only these two errors lead to the fallback; a taken target gives EEXIST and is reported
        // here. In the fallback the file briefly has both names, between link and unlink.
        if (errno != EINVAL && errno != ENOSYS) return fail("rename", from + " -> " + to, errno);
        // A file system without RENAME_NOREPLACE: a hard link also refuses an existing name.
        if (::link(from.c_str(), to.c_str()) != 0) return fail("link", from + " -> " + to, errno);
        ::unlink(from.c_str());
        return true;
    }

    bool remove(const std::string& path) override {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return fail("unlink", path, errno);
        return true;
    }

    bool exists(const std::string& path) override {
        struct stat st;
        // stat follows links, so a dangling link counts as absent here although createFile returns
        // Exists for it. Directories give false as well.
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }

    bool syncDir(const std::string& dir) override {
        int fd = openRetrying(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return fail("open directory", dir, errno);
        bool ok = fsyncRetrying(fd);
        int err = errno;
        ::close(fd);
        // EINVAL: this file system cannot sync a directory at all, so there is nothing more to wait for.
        return ok || err == EINVAL || fail("fsync directory", dir, err);
    }

    std::vector<std::string> list(const std::string& dir) override {
        std::vector<std::string> names;
        DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
        // The comma runs fail for its stored reason and then returns the still empty list.
        if (!d) return fail("open directory", dir, errno), names;
        while (const dirent* entry = ::readdir(d)) {
            std::string name = entry->d_name;
            // Subdirectories and the lock file are listed like other entries; just the two dot
            // entries are skipped.
            if (name != "." && name != "..") names.push_back(std::move(name));
        }
        ::closedir(d);
        std::sort(names.begin(), names.end());
        return names;
    }

    std::shared_ptr<FolderLock> lockFolder(const std::string& dir, bool& busy) override {
        busy = false;
        std::string key = dir.empty() ? "." : dir;
        // Resolving the path gives different spellings of one folder the same key, so they share
        // one lock. If it cannot be resolved, the spelling given is used.
        if (char* real = ::realpath(key.c_str(), nullptr)) {
            key = real;
            std::free(real);
        }
        // flock() is per open file: a second open in this process would be refused like another process.
        std::lock_guard<std::mutex> guard(locksMutex_);
        // The mutex stays held from this lookup until the new lock is stored, so two threads
        // cannot both open the file. An expired entry yields null, and the lock is taken afresh.
        if (auto held = locks_[key].lock()) return held;
        const std::string file = key + "/firingpoint.lock";
        int fd = openRetrying(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
        if (fd < 0) return fail("open", file, errno), nullptr;
        int rc;
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            int err = errno;
            ::close(fd);
            // EWOULDBLOCK is how a non-blocking flock reports that the lock is held elsewhere;
            // other errors leave BUSY false.
            busy = err == EWOULDBLOCK;
            return fail("lock", file, err), nullptr;
        }
        auto held = std::make_shared<PosixFolderLock>(fd);
        // The map keeps a weak pointer, so the lock is released when the last caller drops its
        // own.
        locks_[key] = held;
        return held;
    }

    std::string lastError() const override { return tlsLastError; }

private:
    std::mutex locksMutex_;
    std::map<std::string, std::weak_ptr<PosixFolderLock>> locks_;
};

}  // namespace

FileSystem& posixFileSystem() {
    // Built on the first call, and the language makes that initialisation safe between threads.
    static PosixFileSystem instance;
    return instance;
}

// Works on the text alone: "saves/a" gives "saves", "/a" gives "/", and "a" gives ".".
std::string parentDirectory(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace engine
