// A fresh directory per test, and reading a file back, for the tests that use the real file system.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace engine {

namespace fs = std::filesystem;

/// Removes the directory and everything in it when it goes.
class TempDir {
public:
    /// A new empty directory under the system's temporary one, named after PREFIX.
    explicit TempDir(const std::string& prefix = "fp-test") {
        std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    /// The directory.
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// The whole content of file P (empty when it cannot be read).
inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace engine
