/*
 * All logging goes through one process-wide spdlog logger, created on first use and writing to
 * stderr. The level set on it decides what gets through, and further sinks, a log file or a
 * Capture, are attached to the same logger and see only what passes that level. A Capture listens
 * from its construction to its destruction.
 */
#include "engine/core/log.h"

#include <fmt/format.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace engine::log {
namespace {

spdlog::logger& logger() {
    static std::shared_ptr<spdlog::logger> instance = [] {
        auto l = std::make_shared<spdlog::logger>("firingpoint", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::info);
        // Warnings and errors are flushed at once; lower levels may wait in a buffer.
        l->flush_on(spdlog::level::warn);
        return l;
    }();
    return *instance;
}

spdlog::level::level_enum toSpdlog(Level level) {
    switch (level) {
        case Level::Trace:
            return spdlog::level::trace;
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warn:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
        case Level::Off:
            break;
    }
    return spdlog::level::off;
}

}  // namespace

bool enabled(Level level) {
    return logger().should_log(toSpdlog(level));
}

// The level is checked before formatting, so a suppressed message costs no formatting. The
// finished text goes to spdlog as a plain string, so braces in it are not read as placeholders
// again.
void write(Level level, fmt::string_view format, fmt::format_args args) {
    const spdlog::level::level_enum l = toSpdlog(level);
    if (!logger().should_log(l)) return;
    fmt::memory_buffer line;  // short lines stay on the stack
    fmt::vformat_to(fmt::appender(line), format, args);
    logger().log(l, spdlog::string_view_t(line.data(), line.size()));
}

bool setLevel(const std::string& name) {
    auto level = spdlog::level::from_str(name);
    // from_str answers off for names it does not know, so "loud" is told apart from a real "off"
    // by comparing the text.
    if (level == spdlog::level::off && name != "off") return false;
    logger().set_level(level);
    return true;
}

bool addFile(const std::string& path) {
    try {
        // The true empties an existing file on opening.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        // The logger's own set_pattern reached only the sinks attached at that time, so a later
        // sink needs the pattern set here.
        sink->set_pattern("[%l] %v");
        logger().sinks().push_back(sink);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        error("cannot open log file {}: {}", path, e.what());
        return false;
    }
}

struct Capture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::pair<spdlog::level::level_enum, std::string>> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is a view that lasts only for this call, so the text is copied. It is the
        // bare message, without the pattern's prefix.
        lines.emplace_back(msg.level, std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
};

Capture::Capture() : sink_(std::make_shared<Sink>()) {
    logger().sinks().push_back(sink_);
}

Capture::~Capture() {
    auto& sinks = logger().sinks();
    // Removal is by pointer, so overlapping captures can end in any order.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

// Rebuilds a prefix from the stored level, as in "error: text".
std::vector<std::string> Capture::lines() const {
    std::vector<std::string> out;
    for (auto& [level, text] : sink_->lines) {
        auto name = spdlog::level::to_string_view(level);
        out.push_back(std::string(name.data(), name.size()) + ": " + text);
    }
    return out;
}

// Counts lines that contain the text, not occurrences, and does not search the level name.
int Capture::count(const std::string& text) const {
    return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(),
                                          [&](auto& l) { return l.second.find(text) != std::string::npos; }));
}

int Capture::errors() const {
    return static_cast<int>(
        std::count_if(sink_->lines.begin(), sink_->lines.end(), [](auto& l) { return l.first >= spdlog::level::err; }));
}

void Capture::clear() {
    sink_->lines.clear();
}

}  // namespace engine::log
