// Reading JSON text that a user, a damaged disk or a fuzzer may have written: bounded in size and nesting, no key
// given twice, and an error that says where it stopped without echoing the bytes it read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// How much a reader accepts; every file kind sets its own.
struct JsonLimits {
    std::size_t maxBytes = 8u << 20;
    int maxDepth = 64;  // arrays and objects inside one another
};

/// Why a text was refused, and where.
struct JsonError {
    int line = 0;    // 1-based; 0 when the place is not a position in the text (a repeated key, a size)
    int column = 0;  // 1-based, with the line
    std::string message;
    /// "line 3, column 7: message", or the message alone when there is no line.
    std::string text() const;
};

/// The 32-bit integer V holds, if it is one: 2^40, 1.5 and "7" are not.
std::optional<int32_t> jsonInt32(const nlohmann::json& v);

/// Parses TEXT into OUT within LIMITS; false with ERROR when it is not JSON, too large, too deep or repeats a key.
bool parseJson(std::string_view text, nlohmann::json& out, JsonError& error, const JsonLimits& limits = {});

}  // namespace engine
