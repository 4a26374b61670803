// The engine's log: one process-wide spdlog logger, and a capturing sink that tests read.
#pragma once
#include <spdlog/spdlog.h>

#include <mutex>
#include <string>
#include <vector>

namespace engine::log {

/// The game's logger ("firingpoint"), created on first use, writing to standard error.
spdlog::logger& logger();

/// Sets the lowest level written ("trace", "debug", "info", "warn", "error", "off"); false if the name is unknown.
bool setLevel(const std::string& name);

/// Adds a sink that also writes every line to FILE; false (and a logged error) when it cannot be opened.
bool addFile(const std::string& path);

template <typename... Args>
void info(spdlog::format_string_t<Args...> f, Args&&... args) {
    logger().info(f, std::forward<Args>(args)...);
}
template <typename... Args>
void warn(spdlog::format_string_t<Args...> f, Args&&... args) {
    logger().warn(f, std::forward<Args>(args)...);
}
template <typename... Args>
void error(spdlog::format_string_t<Args...> f, Args&&... args) {
    logger().error(f, std::forward<Args>(args)...);
}
template <typename... Args>
void debug(spdlog::format_string_t<Args...> f, Args&&... args) {
    logger().debug(f, std::forward<Args>(args)...);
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
