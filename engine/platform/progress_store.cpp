#include "engine/platform/progress_store.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"
#include "engine/platform/saved_file.h"

namespace engine {

namespace {

constexpr const char* kFormat = "firingpoint-progress";
constexpr int kVersion = 1;
// A progress file is one flat object of values; anything far larger or deeper is not one.
constexpr JsonLimits kLimits{1u << 20, 8};

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto kCrcTable = makeCrcTable();

std::uint32_t crc32(std::string_view data) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : data) c = kCrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Independent of JSON layout, and length-prefixed so no two different maps share a text. TEXT holds that text;
// its storage is reused from one save to the next.
std::string checksumOf(const std::map<std::string, int32_t>& values, std::string& text) {
    text.assign(kFormat).append("\n");
    appendDecimal(text, kVersion);
    text += '\n';
    for (auto& [key, value] : values) {
        appendDecimal(text, static_cast<long long>(key.size()));
        text.append(":").append(key).append("=");
        appendDecimal(text, value);
        text += '\n';
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", crc32(text));
    return hex;  // eight characters: kept inside the string
}

std::string checksumOf(const std::map<std::string, int32_t>& values) {
    std::string text;
    return checksumOf(values, text);
}

// Well-formed UTF-8 exactly as JSON text allows it: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 1;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            auto b = static_cast<unsigned char>(s[i + k]);
            if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return false;
        }
        i += len;
    }
    return true;
}

void appendHex(std::string& out, std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
}

std::optional<std::string> fromHex(std::string_view hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// A JSON string as the file has always escaped it: quote, backslash and control characters; UTF-8 as it is.
void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[7];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// The object of the values whose keys are UTF-8 (or, with HEXED, of the others, their keys in hex), one level in.
void appendValues(std::string& out, const std::map<std::string, int32_t>& values, bool hexed) {
    bool first = true;
    out += '{';
    for (auto& [key, value] : values) {
        if (isUtf8(key) == hexed) continue;
        out += first ? "\n    " : ",\n    ";
        first = false;
        if (hexed) {
            out += '"';
            appendHex(out, key);
            out += '"';
        } else {
            appendQuoted(out, key);
        }
        out += ": ";
        appendDecimal(out, value);
    }
    out += first ? "}" : "\n  }";
}

// The file's text into OUT, laid out as it always was (two-space indents, one member a line), with SCRATCH for the
// checksum: a save at the end of every level reuses both buffers instead of building a document.
void serialize(const std::map<std::string, int32_t>& values, std::string& out, std::string& scratch) {
    out.assign("{\n  \"format\": ");
    appendQuoted(out, kFormat);
    out += ",\n  \"version\": ";
    appendDecimal(out, kVersion);
    out += ",\n  \"values\": ";
    appendValues(out, values, false);
    if (std::any_of(values.begin(), values.end(), [](const auto& v) { return !isUtf8(v.first); })) {
        out += ",\n  \"hexKeys\": ";
        appendValues(out, values, true);
    }
    out += ",\n  \"checksum\": \"";
    out += checksumOf(values, scratch);
    out += "\"\n}\n";
}

struct Version {
    enum Status { Good, Missing, Damaged } status;
    std::string problem;  // what is wrong, when Damaged
    std::map<std::string, int32_t> values;
};

Version damaged(std::string problem) {
    return {Version::Damaged, std::move(problem), {}};
}

Version readValues(FileSystem& fs, const std::string& path) {
    nlohmann::json doc;
    SavedRead read = readSavedJson(fs, path, kFormat, kVersion, kLimits, doc);
    if (read.status == SavedRead::Missing) return {Version::Missing, {}, {}};
    if (read.status == SavedRead::Damaged) return damaged(std::move(read.problem));

    std::map<std::string, int32_t> values;
    auto plain = doc.find("values");
    if (plain == doc.end() || !plain->is_object()) return damaged("missing \"values\"");
    for (auto& [key, v] : plain->items()) {
        auto value = jsonInt32(v);
        if (!value) return damaged("a value is not a 32-bit integer");
        values[key] = *value;
    }
    if (auto hex = doc.find("hexKeys"); hex != doc.end()) {
        if (!hex->is_object()) return damaged("\"hexKeys\" is not an object");
        for (auto& [encoded, v] : hex->items()) {
            auto key = fromHex(encoded);
            auto value = jsonInt32(v);
            if (!key || !value) return damaged("a hex key or its value is malformed");
            if (!values.emplace(*key, *value).second) return damaged("a key appears twice");
        }
    }
    auto checksum = doc.find("checksum");
    if (checksum == doc.end() || !checksum->is_string()) return damaged("missing \"checksum\"");
    if (checksum->get<std::string>() != checksumOf(values)) return damaged("checksum mismatch");
    return {Version::Good, {}, std::move(values)};
}

Version readVersion(FileSystem& fs, const std::string& path) {
    try {
        return readValues(fs, path);
    } catch (const std::exception& e) {
        // Whatever the bytes are, loading must end in a decision, not in a crash.
        return damaged(std::string("unreadable: ") + e.what());
    }
}

}  // namespace

ProgressStore::ProgressStore(std::string path, FileSystem& fs)
    : path_(std::move(path)), bakPath_(path_ + ".bak"), dirPath_(parentDirectory(path_)), fs_(fs) {}

ProgressStore::~ProgressStore() {
    try {
        flush();
    } catch (...) {
        // A destructor must not throw; the failure was logged if it got that far.
    }
}

bool ProgressStore::load() {
    values_.clear();
    dirty_ = false;
    mainTrusted_ = false;
    dropBackup_ = false;
    savingOff_ = false;
    const std::string bak = path_ + ".bak";
    const std::string dir = parentDirectory(path_);

    bool busy = false;
    lock_ = fs_.lockFolder(dir, busy);
    if (busy) {
        savingOff_ = true;
        log::warn("another copy of the game is saving in '{}'; this one runs with saving off", dir);
    } else {
        // Writes that never finished; whatever they held is older than the file or never confirmed.
        removeTemporaries(fs_, path_);
    }

    Version main = readVersion(fs_, path_);
    if (main.status == Version::Good) {
        values_ = std::move(main.values);
        mainTrusted_ = true;
        return true;
    }
    if (main.status == Version::Missing && !fs_.exists(bak)) {
        log::info("no progress file '{}' yet: starting fresh", path_);
        return true;
    }

    Version backup = readVersion(fs_, bak);
    if (main.status == Version::Missing) {
        if (backup.status == Version::Good) {
            // The window between moving the file aside and putting the new one in place: a save was interrupted.
            log::warn("progress file '{}' is missing; loaded its backup '{}'", path_, bak);
            values_ = std::move(backup.values);
            return true;
        }
        log::error(
            "progress file '{}' is missing and its backup '{}' is damaged ({}); {}; starting with empty progress",
            path_, bak, backup.problem, keepAside({bak}));
        return false;
    }
    if (backup.status == Version::Good) {
        log::warn("progress file '{}' is damaged ({}); loaded its backup '{}'", path_, main.problem, bak);
        values_ = std::move(backup.values);
        return false;
    }
    std::vector<std::string> aside = {path_};
    if (backup.status == Version::Damaged) aside.push_back(bak);
    log::error("progress file '{}' is damaged ({}) and its backup '{}' is {}; {}; starting with empty progress", path_,
               main.problem, bak, backup.status == Version::Missing ? "missing" : "damaged (" + backup.problem + ")",
               keepAside(aside));
    return false;
}

// Nothing saved later may overwrite what the player had: damaged files with no good copy are kept under a new
// name, and when they cannot be, this run saves nothing.
std::string ProgressStore::keepAside(const std::vector<std::string>& paths) {
    if (savingOff_) return "left in place";
    std::string moved;
    for (const std::string& p : paths) {
        std::string to = moveAside(fs_, p);
        if (to.empty()) {
            savingOff_ = true;
            return "it could not be moved aside (" + fs_.lastError() + "), so saving is off for this run";
        }
        moved += (moved.empty() ? "moved it to '" : "' and the backup to '") + to;
    }
    return moved + "'";
}

int32_t ProgressStore::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void ProgressStore::set(const std::string& key, int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    changed();
}

bool ProgressStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void ProgressStore::deleteAll() {
    values_.clear();
    // The old progress must not come back through the backup if the new file is ever damaged.
    mainTrusted_ = false;
    dropBackup_ = true;
    changed();
}

void ProgressStore::setCoalescing(bool on) {
    coalescing_ = on;
    if (!on) flush();
}

bool ProgressStore::flush() {
    if (!dirty_) return true;
    if (!save()) return false;
    dirty_ = false;
    return true;
}

void ProgressStore::changed() {
    dirty_ = true;
    if (!coalescing_) flush();
}

// Temporary file, fsync, old file to backup, rename into place, fsync of the directory. Any prefix of these
// steps that a crash makes durable leaves either the old version as the file or backup, or the new one as the file.
bool ProgressStore::save() {
    if (savingOff_) return true;
    const std::string& bak = bakPath_;
    const std::string& dir = dirPath_;
    auto failed = [&](const char* step, const std::string& why) {
        lastFailure_ = "cannot save progress to '" + path_ + "': " + step + " failed (" + why + ")";
        // Coalescing retries every frame; one line per run of failures is enough.
        if (!failureLogged_) log::error("{}; the values stay in memory for the next try", lastFailure_);
        failureLogged_ = true;
        return false;
    };

    std::string& data = text_;
    try {
        serialize(values_, data, scratch_);
    } catch (const std::exception& e) {
        return failed("writing the values", e.what());
    }
    if (data.size() > kLimits.maxBytes) return failed("writing the values", "more than the file may hold");

    if (dropBackup_) {
        if (!fs_.remove(bak)) return failed("removing the old backup", fs_.lastError());
        if (!fs_.syncDir(dir)) return failed("syncing the directory", fs_.lastError());
        dropBackup_ = false;
    }
    std::string why;
    std::string& tmp = tmpPath_;
    if (!writeTemporary(fs_, path_, data, tmp, why)) return failed("writing the temporary file", why);
    if (mainTrusted_) {
        // If this fails the older backup simply stays; the new file can still go in place.
        mainTrusted_ = false;
        fs_.rename(path_, bak);
    }
    if (!fs_.rename(tmp, path_)) {
        why = fs_.lastError();
        fs_.remove(tmp);
        return failed("moving the new file into place", why);
    }
    mainTrusted_ = true;
    if (!fs_.syncDir(dir)) return failed("syncing the directory", fs_.lastError());
    lastFailure_.clear();
    if (failureLogged_) {
        log::info("progress saved to '{}' again", path_);
        failureLogged_ = false;
    }
    return true;
}

std::string ProgressStore::indexedKey(std::string_view prefix, int32_t index) {
    return std::string(prefix) + std::to_string(index);
}

std::string defaultProgressPath() {
    char* dir = SDL_GetPrefPath("Brindlecove", "FiringPoint");
    if (!dir) {
        log::warn("no user data directory ({}); keeping progress in the current directory", SDL_GetError());
        return "progress.json";
    }
    std::string path = std::string(dir) + "progress.json";
    SDL_free(dir);
    return path;
}

}  // namespace engine
