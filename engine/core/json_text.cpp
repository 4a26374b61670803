/*
 * Untrusted text passes through checks in rising order of cost: total size, then a raw scan of
 * bracket depth, then the nlohmann parser with a callback that watches for repeated keys. The two
 * early refusals return before the parser runs or the output is touched. Failures inside the
 * parser arrive as exceptions, and each is turned into a JsonError whose line stays 0 when no byte
 * offset is known. Messages are trimmed on the way so that they do not quote the input at length.
 */
#include "engine/core/json_text.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

struct Position {
    int line = 1;
    int column = 1;
};

Position positionOf(std::string_view text, std::size_t index) {
    Position p;
    if (index > text.size()) index = text.size();
    for (std::size_t i = 0; i < index; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

// The offset of the first bracket that opens one level too many, or npos. Done on the raw text so that no deep
// value is ever built: copying or printing one recurses once per level.
std::size_t tooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // An escaped character is skipped whole, so \" does not end the string and brackets
            // inside strings are never counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[[" returns offset 2, the third bracket.
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            // A stray closer can take the depth below zero; the parser stops at that closer,
            // before it reads what follows.
            --depth;
        }
    }
    return std::string_view::npos;
}

// The parser's own text names the place and may quote what it read ("last read: '...'"); keep only the reason.
std::string reasonOf(const json::exception& e) {
    std::string what = e.what();
    if (auto bracket = what.find("] "); what.rfind("[json.exception.", 0) == 0 && bracket != std::string::npos)
        what = what.substr(bracket + 2);
    if (auto at = what.find("parse error at line "); at == 0) {
        auto colon = what.find(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
    }
    if (auto quoted = what.find("; last read:"); quoted != std::string::npos) what.resize(quoted);
    if (auto quoted = what.find(" parsing '"); quoted != std::string::npos) what.resize(quoted);  // number overflow
    return what;
}

// Not derived from the library's exceptions, so it passes through the parser to its own catch in
// parseJson.
struct RepeatedKey {
    std::string message;
};

// Keys come from the input, so a long one is cut to 48 bytes to bound the message.
std::string shortened(const std::string& key) {
    constexpr std::size_t kMax = 48;
    return key.size() <= kMax ? key : key.substr(0, kMax) + "...";
}

// Tracks where the parser is, to name the object that repeats a key ("objects[2].components[0]").
class KeyChecker {
public:
    // Called by the parser in document order. Returning true keeps every value; false would make
    // the library drop it.
    bool operator()(int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                frames_.push_back({true, {}, {}, 0});
                break;
            case json::parse_event_t::array_start:
                frames_.push_back({false, {}, {}, 0});
                break;
            case json::parse_event_t::key: {
                Frame& top = frames_.back();
                top.key = parsed.get<std::string>();
                // The key is stored in the frame before the check, and each object has its own
                // set, so the same key in two different objects is fine.
                if (!top.keys.insert(top.key).second)
                    throw RepeatedKey{"key \"" + shortened(top.key) + "\" appears twice in " + where()};
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                // The frame is popped before counting, because the finished container is itself
                // one element of the array around it.
                frames_.pop_back();
                countElement();
                break;
            case json::parse_event_t::value:
                countElement();
                break;
        }
        return true;
    }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;    // the member being read, in an object
        std::size_t index;  // the element being read, in an array
    };
    void countElement() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    }
    // The innermost frame is left out, since it is the object being named. For
    // {"a":[{},{"b":1,"b":2}]} the result is "a[1]".
    std::string where() const {
        std::string out;
        for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.object)
                out += (out.empty() ? "" : ".") + shortened(f.key);
            else
                out += "[" + std::to_string(f.index) + "]";
        }
        return out.empty() ? "the top-level object" : out;
    }
    std::vector<Frame> frames_;
};

}  // namespace

// Unsigned values are tested first because is_number_integer is true for them as well, and reading
// 2^64-1 as int64_t would turn it into -1.
std::optional<int32_t> jsonInt32(const json& v) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

std::string JsonError::text() const {
    if (line <= 0) return message;
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

bool parseJson(std::string_view text, json& out, JsonError& error, const JsonLimits& limits) {
    error = {};
    if (text.size() > limits.maxBytes) {
        error.message = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    if (std::size_t deep = tooDeepAt(text, limits.maxDepth); deep != std::string_view::npos) {
        Position p = positionOf(text, deep);
        error = {p.line, p.column, "nested deeper than " + std::to_string(limits.maxDepth) + " levels"};
        return false;
    }
    KeyChecker keys;
    try {
        // std::ref lets the parser's callback use this checker without copying it.
        out = json::parse(text.begin(), text.end(), std::ref(keys));
        return true;
    } catch (const json::parse_error& e) {
        // The library's byte is a 1-based count, so one is taken off to get an offset; 0 stays at
        // the start of the text.
        Position p = positionOf(text, e.byte > 0 ? e.byte - 1 : 0);
        error = {p.line, p.column, reasonOf(e)};
    } catch (const json::exception& e) {
        // Other library errors, such as a number overflow, carry no byte offset.
        error.message = reasonOf(e);
    } catch (const RepeatedKey& e) {
        error.message = e.message;
    }
    // The assignment never happened, so null replaces whatever the caller had in out.
    out = json();
    return false;
}

}  // namespace engine
