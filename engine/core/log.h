// The engine's log: one process-wide logger writing to standard error, and a capturing sink that tests read.
// The logging library stays in log.cpp: only the format checking reaches the files that log.
#pragma once
#include <fmt/core.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::log {

enum class Level { Trace, Debug, Info, Warn, Error, Off };

/// Sets the lowest level written ("trace", "debug", "info", "warn", "error", "off"); false if the name is unknown.
bool setLevel(const std::string& name);
/// True when lines at LEVEL are written.
bool enabled(Level level);

/// Adds a sink that also writes every line to FILE; false (and a logged error) when it cannot be opened.
bool addFile(const std::string& path);

/// Formats and writes one line at LEVEL; the typed helpers below check the format at compile time.
void write(Level level, fmt::string_view format, fmt::format_args args);

template <typename... Args>
void info(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Info, f, fmt::make_format_args(args...));
}
template <typename... Args>
void warn(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Warn, f, fmt::make_format_args(args...));
}
template <typename... Args>
void error(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Error, f, fmt::make_format_args(args...));
}
template <typename... Args>
void debug(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Debug, f, fmt::make_format_args(args...));
}

/// Collects every line logged while it lives (tests use it to check diagnostics); echo to stderr stays on.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    /// Every captured line ("level: text"), oldest first.
    std::vector<std::string> lines() const;
    /// Number of captured lines that contain TEXT.
    int count(const std::string& text) const;
    /// Number of captured lines at error level.
    int errors() const;
    /// Forgets what was captured so far.
    void clear();

private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace engine::log
