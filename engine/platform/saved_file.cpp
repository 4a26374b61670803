/*
 * Turns a saved file into a checked JSON object, and puts new contents in place through a
 * temporary file. Reading sorts the outcome into good, missing or damaged, which lets a caller
 * choose between starting fresh and moving the file aside. Writing syncs the temporary before the
 * rename, so a crash cannot leave PATH naming half-written data. The only state kept between calls
 * is the counter that numbers temporaries.
 */
#include "engine/platform/saved_file.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <ctime>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

// Missing is settled before the read, so a failure after that counts as damage. DOC may already be
// filled when a later check fails; its contents are meaningful only with Good.
SavedRead readSavedJson(FileSystem& fs, const std::string& path, std::string_view format, int version,
                        const JsonLimits& limits, nlohmann::json& doc) {
    auto damaged = [](std::string problem) { return SavedRead{SavedRead::Damaged, std::move(problem)}; };
    if (!fs.exists(path)) return {SavedRead::Missing, {}};
    std::string text;
    if (!fs.readFile(path, text, limits.maxBytes)) return damaged("cannot be read: " + fs.lastError());
    if (text.empty()) return damaged("the file is empty");
    JsonError error;
    if (!parseJson(text, doc, error, limits)) return damaged("not valid JSON: " + error.text());
    const std::string kind(format);
    if (!doc.is_object()) return damaged("not a " + kind + " file: no JSON object");
    auto f = doc.find("format");
    if (f == doc.end() || !f->is_string() || f->get<std::string>() != kind)
        return damaged("not a " + kind + " file: wrong or missing \"format\"");
    auto v = doc.find("version");
    // An integer is required: with VERSION 1, a stored 1.0 is reported as missing and a stored 2
    // as unsupported.
    if (v == doc.end() || !v->is_number_integer()) return damaged("missing \"version\"");
    if (*v != version) return damaged("unsupported version " + v->dump());
    return {SavedRead::Good, {}};
}

void appendDecimal(std::string& out, long long n) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room. It writes no terminator, hence the append by range.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

std::string writeTemporary(FileSystem& fs, const std::string& path, const std::string& data, std::string& why) {
    std::string tmp;
    writeTemporary(fs, path, data, tmp, why);
    return tmp;
}

bool writeTemporary(FileSystem& fs, const std::string& path, const std::string& data, std::string& tmp,
                    std::string& why) {
    // The process id keeps two copies of the game apart, the counter two writes of one copy.
    static std::atomic<unsigned> counter{0};
    tmp.assign(path).append(".tmp-");
    appendDecimal(tmp, ::getpid());
    tmp += '-';
    const size_t prefix = tmp.size();
    for (int attempt = 0; attempt < 64; ++attempt) {
        // Cuts the name back to the part ending in the process id: if "a.json.tmp-812-5" is taken,
        // the next try is "a.json.tmp-812-6" rather than a longer name.
        tmp.resize(prefix);
        appendDecimal(tmp, counter++);
        FileSystem::Created created = fs.createFile(tmp, data);
        if (created == FileSystem::Created::Exists) continue;  // an old process's or a planted name: never reused
        if (created == FileSystem::Created::Yes && fs.syncFile(tmp)) return true;
        // Taken before the cleanup below, whose own file operation could replace the reason.
        why = fs.lastError();
        fs.remove(tmp);
        tmp.clear();
        return false;
    }
    why = "every temporary name tried beside " + path + " is taken";
    tmp.clear();
    return false;
}

bool replaceSavedFile(FileSystem& fs, const std::string& path, const std::string& data, std::string& why) {
    const std::string tmp = writeTemporary(fs, path, data, why);
    if (tmp.empty()) return false;
    if (!fs.rename(tmp, path)) {
        why = fs.lastError();
        fs.remove(tmp);
        return false;
    }
    if (!fs.syncDir(parentDirectory(path))) {
        why = "syncing the directory failed (" + fs.lastError() + ")";
        return false;
    }
    return true;
}

bool isTemporaryOf(const std::string& path, const std::string& name) {
    // Searching backwards from position 0 tests the prefix alone: "a.json.tmp-812-5" belongs to
    // "dir/a.json", while "a.json" itself does not.
    return name.rfind(baseName(path) + ".tmp", 0) == 0;
}

void removeTemporaries(FileSystem& fs, const std::string& path) {
    const std::string dir = parentDirectory(path);
    for (const std::string& name : fs.list(dir))
        if (isTemporaryOf(path, name)) fs.remove(dir == "." ? name : dir + "/" + name);
}

std::string moveAside(FileSystem& fs, const std::string& path) {
    const std::string stamp = path + ".damaged-" + utcStamp();
    for (int n = 1; n <= 100; ++n) {
        // The stamp counts whole seconds, so a second file moved within the same one gets "-2",
        // and so on up to "-100".
        const std::string to = n == 1 ? stamp : stamp + "-" + std::to_string(n);
        if (fs.exists(to)) continue;
        if (!fs.renameNoReplace(path, to)) {
            if (fs.exists(to)) continue;  // taken in between
            return {};
        }
        fs.syncDir(parentDirectory(path));
        return to;
    }
    return {};
}

}  // namespace engine
