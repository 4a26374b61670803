/*
 * Decides which web addresses may be opened and starts an external program for them, and maps
 * platform ids to their names. An address passes through refusal first; once accepted it is
 * recorded, and it goes to startOpener if opening is switched on. The started processes are not
 * waited for: their pids are kept, and reapOpeners collects the finished ones on the next openUrl
 * call and on destruction.
 */
#include "engine/platform/platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace engine {
namespace {
// Indexed by the numeric value of PlatformId, so the order must match the enum. The array's size
// is also the range check for ids.
constexpr const char* kIdNames[] = {"desktop", "android", "ios"};

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters an address may hold unencoded. The opener is a shell script on most desktops, so the quoting
// characters ' and $ are refused too, although an address may contain them.
bool allowedInUrl(char c) {
    if (isAlpha(c) || isDigit(c)) return true;
    // strchr also finds the terminating zero of its string, so a zero byte would pass without the
    // second test.
    return std::strchr("-._~:/?#[]@!&()*+,;=%", c) != nullptr && c != '\0';
}

// PREFIX must be lower case, because only the characters of TEXT are folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool validHost(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        // The shortest accepted bracketed form is "[::]", 4 characters. Inside the brackets only
        // the characters are checked, not the structure of the address.
        if (host.size() < 4 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2))
            if (!isHex(c) && c != ':' && c != '.') return false;
        return true;
    }
    if (host.front() == '-' || host.front() == '.') return false;
    for (char c : host)
        if (!isAlpha(c) && !isDigit(c) && c != '-' && c != '.') return false;
    return true;
}

bool validPort(std::string_view port) {
    // The limit of 5 digits keeps the value at 99999 or less, so the sum below cannot overflow.
    // "0" and "65536" are refused by the final range check.
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (!isDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return value > 0 && value <= 65535;
}

// Why URL may not be opened, or empty when it may.
std::string refusal(std::string_view url) {
    if (url.empty()) return "it is empty";
    for (size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (!allowedInUrl(c)) return "it holds a character that is not allowed at position " + std::to_string(i);
        // The length test comes first so that the two lookups stay inside the text: "%4" at the
        // very end is refused without reading past it.
        if (c == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])))
            return "it holds a broken %-escape at position " + std::to_string(i);
    }
    size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return "only http and https addresses are opened";
    // The authority ends at the first slash, question mark or hash, so an @ later in the path is
    // accepted while one before the host is not.
    const size_t end = url.find_first_of("/?#", rest);
    const std::string_view authority = url.substr(rest, end == std::string_view::npos ? url.npos : end - rest);
    if (authority.find('@') != std::string_view::npos) return "it carries a user name";
    std::string_view host = authority;
    const size_t colon = authority.rfind(':');
    // A closing bracket after the last colon means the colon belongs to the bracketed host.
    // "[::1]" therefore has no port, while "[::1]:80" splits into host "[::1]" and port "80".
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        if (!validPort(authority.substr(colon + 1))) return "its port is not valid";
        host = authority.substr(0, colon);
    }
    if (host.empty()) return "it has no host";
    if (!validHost(host)) return "its host is not valid";
    return {};
}

// Log lines show control characters and other bytes as escapes, so an address cannot rewrite the terminal.
std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned because a negative char would index outside kHex. A newline
    // becomes \x0a, and a backslash is escaped too, so it cannot be mistaken for the start of an
    // escape.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
}  // namespace

std::optional<PlatformId> parsePlatformId(std::string_view text) {
    for (size_t i = 0; i < std::size(kIdNames); ++i)
        if (text == kIdNames[i]) return static_cast<PlatformId>(i);
    return std::nullopt;
}

const char* platformIdName(PlatformId id) {
    const auto i = static_cast<size_t>(id);
    return i < std::size(kIdNames) ? kIdNames[i] : "?";
}

Platform::~Platform() {
    reapOpeners();
}

void Platform::setId(PlatformId id) {
    if (static_cast<size_t>(id) >= std::size(kIdNames)) {
        log::error("platform: platform id {} does not exist; kept {}", static_cast<int32_t>(id), platformIdName(id_));
        return;
    }
    id_ = id;
}

bool Platform::openUrl(const std::string& url) {
    reapOpeners();
    if (std::string why = refusal(url); !why.empty()) {
        log::warn("platform: refused to open \"{}\": {}", printable(url), why);
        return false;
    }
    // Recorded before the start is tried, so an address stays in the list even when its opener
    // fails. From here on it can be logged as it is, since refusal lets no control characters
    // through.
    openedUrls_.push_back(url);
    if (!urlOpening_) {
        log::debug("platform: recorded \"{}\" (opening is off)", url);
        return true;
    }
    return startOpener(url);
}

// Started directly, never through a shell: the address reaches the opener as one argument, whatever it holds.
bool Platform::startOpener(const std::string& url) {
    // argv takes pointers to non-const characters, so both strings are copied; the copies must
    // live until the spawn call returns.
    std::string program = opener_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself instead of setting errno. Zero means the
    // process was started; its exit status is not examined later.
    if (rc != 0) {
        log::error("platform: cannot start {} for \"{}\": {}", opener_, url, std::strerror(rc));
        return false;
    }
    openers_.push_back(pid);
    return true;
}

void Platform::reapOpeners() {
    // With WNOHANG, waitpid returns 0 for a child that is still running, and that pid is kept. A
    // finished child, or an error such as no such child, removes the entry.
    std::erase_if(openers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
