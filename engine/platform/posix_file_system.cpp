#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/platform/file_system.h"

namespace engine {

namespace {

// Per thread, so two threads saving different files do not mix up each other's reasons.
thread_local std::string tlsLastError;

bool fail(const char* what, const std::string& path, int err) {
    tlsLastError = std::string(what) + " " + path + ": " + std::strerror(err);
    return false;
}

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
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

class PosixFileSystem final : public FileSystem {
public:
    bool readFile(const std::string& path, std::string& out) override {
        int fd = openRetrying(path.c_str(), O_RDONLY);
        if (fd < 0) return fail("open", path, errno);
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
            try {
                data.append(buffer, static_cast<std::size_t>(n));
            } catch (const std::bad_alloc&) {
                ::close(fd);
                return fail("read", path, ENOMEM);
            }
        }
        ::close(fd);
        out = std::move(data);
        return true;
    }

    bool writeFile(const std::string& path, const std::string& data) override {
        int fd = openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return fail("open", path, errno);
        const char* p = data.data();
        std::size_t left = data.size();
        while (left > 0) {
            ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                int err = errno;
                ::close(fd);
                return fail("write", path, err);
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        // Delayed-allocation file systems report ENOSPC or EIO only at close.
        if (!closeChecked(fd)) return fail("close", path, errno);
        return true;
    }

    bool syncFile(const std::string& path) override {
        int fd = openRetrying(path.c_str(), O_RDONLY);
        if (fd < 0) return fail("open", path, errno);
        bool ok = fsyncRetrying(fd);
        int err = errno;
        ::close(fd);
        return ok || fail("fsync", path, err);
    }

    bool rename(const std::string& from, const std::string& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) return fail("rename", from + " -> " + to, errno);
        return true;
    }

    bool remove(const std::string& path) override {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return fail("unlink", path, errno);
        return true;
    }

    bool exists(const std::string& path) override {
        struct stat st;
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

    std::string lastError() const override { return tlsLastError; }
};

}  // namespace

FileSystem& posixFileSystem() {
    static PosixFileSystem instance;
    return instance;
}

std::string parentDirectory(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace engine
