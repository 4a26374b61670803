// The player's settings (look sensitivity, sound and music volume, fullscreen), in a file of their own beside the
// progress file, written the same crash-safe way. A damaged file costs the settings, never the game: it is moved
// aside with one log line and the defaults apply.
//
// File PATH is human-readable JSON:
//   {"format": "firingpoint-settings", "version": 1, "lookSensitivityX": 1.0, ..., "fullscreen": false}
#pragma once
#include <cstdint>
#include <string>

#include "engine/platform/file_system.h"

namespace engine {

struct Settings {
    float lookSensitivityX = 1.f;  // multiplies the horizontal look of the look pad and the mouse
    float lookSensitivityY = 1.f;  // the same, vertical
    bool invertLook = false;       // dragging up looks down
    float aimSlowdown = 0.5f;      // the look's share while aiming through the scope
    float musicVolume = 0.7f;
    float soundVolume = 1.f;
    bool fullscreen = false;

    /// Every value within its range (0.1–5 for sensitivity, 0.1–1 for the slow-down, 0–1 for volumes).
    Settings limited() const;
    /// Exact comparison.
    bool operator==(const Settings&) const = default;
};

// Not thread-safe: the game thread owns it.
class SettingsStore {
public:
    /// Settings kept in the file PATH; call load() before use.
    explicit SettingsStore(std::string path, FileSystem& fs = posixFileSystem());
    /// Writes pending changes.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Reads the file; a missing one gives the defaults quietly, a damaged one the defaults after one log line (and
    /// the file is moved aside). False when it was damaged.
    bool load();
    /// The settings now.
    const Settings& get() const { return settings_; }
    /// Replaces the settings (limited to their ranges); the file is written at the next flush.
    void set(const Settings& settings);
    /// Writes pending changes, if any; false (logged once) when the write failed.
    bool flush();
    /// Off: changes stay in memory (another copy of the game owns the folder).
    void setSaving(bool on) { saving_ = on; }
    /// Grows with every change, so whoever applies the settings knows to look again.
    uint64_t revision() const { return revision_; }
    /// The file the settings live in.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    FileSystem& fs_;
    Settings settings_;
    bool dirty_ = false;
    bool saving_ = true;
    bool failureLogged_ = false;
    uint64_t revision_ = 0;
};

/// The settings file beside the progress file PROGRESSPATH.
std::string settingsPathBeside(const std::string& progressPath);

}  // namespace engine
