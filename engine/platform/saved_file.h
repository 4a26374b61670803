// What the game keeps in its data folder (the progress file, the settings) is read and replaced one way: a JSON
// object naming its "format" and "version", bounded in size and nesting; a new version written to a temporary
// file of its own, created exclusively, then renamed into place; a damaged file moved aside, never overwritten.
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/json_text.h"
#include "engine/platform/file_system.h"

namespace engine {

/// What reading one saved file found.
struct SavedRead {
    enum Status { Good, Missing, Damaged } status = Missing;
    std::string problem;  // what is wrong, when Damaged
};

/// Reads PATH into DOC: a JSON object within LIMITS whose "format" is FORMAT and whose "version" is VERSION.
SavedRead readSavedJson(FileSystem& fs, const std::string& path, std::string_view format, int version,
                        const JsonLimits& limits, nlohmann::json& doc);

/// Appends N in decimal to OUT, reusing its storage.
void appendDecimal(std::string& out, long long n);

/// Writes DATA to a new temporary file beside PATH and makes it durable; its name, or empty with WHY and nothing
/// left behind.
std::string writeTemporary(FileSystem& fs, const std::string& path, const std::string& data, std::string& why);
/// The same with the name written into TMP (emptied on failure), whose storage is reused from one save to the next.
bool writeTemporary(FileSystem& fs, const std::string& path, const std::string& data, std::string& tmp,
                    std::string& why);

/// Replaces PATH by DATA in one step that a crash cannot split: a temporary file made durable, renamed over PATH, the
/// directory synced. False with WHY, leaving PATH as it was.
bool replaceSavedFile(FileSystem& fs, const std::string& path, const std::string& data, std::string& why);

/// True when NAME (a name in PATH's directory) is a temporary file of PATH.
bool isTemporaryOf(const std::string& path, const std::string& name);

/// Removes the temporary files interrupted writes of PATH left behind.
void removeTemporaries(FileSystem& fs, const std::string& path);

/// Moves PATH to "PATH.damaged-<UTC time>" (never replacing a file) and makes that durable; the new name, or
/// empty (reason in fs.lastError()) when PATH stays where it is.
std::string moveAside(FileSystem& fs, const std::string& path);

}  // namespace engine
