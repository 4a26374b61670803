/*
 * Keeps the settings in memory, within their ranges, and reads and writes them as one JSON object.
 * Two tables tie each JSON name to a member, and both load() and flush() walk them, so the two
 * directions stay in step. Values from the file and from set() pass through limited() before they
 * are kept. A change only marks the store dirty; it reaches the disk at flush(), which the
 * destructor also calls.
 */
#include "engine/platform/settings_store.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/saved_file.h"

namespace engine {
namespace {

constexpr const char* kFormat = "firingpoint-settings";
constexpr int kVersion = 1;
constexpr JsonLimits kLimits{64u << 10, 4};

// The finite test comes first because clamp would let a NaN through. Infinity also takes the
// fallback, not the nearest bound: for a range of 0.1 to 5, 9 becomes 5 but infinity becomes the
// default.
float within(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// One table of the fields: their names in the file and where they live.
struct FloatField {
    const char* key;
    float Settings::*member;
};
struct BoolField {
    const char* key;
    bool Settings::*member;
};
// A field added here is read and written without further code, but a float's range still has to be
// given in limited().
constexpr FloatField kFloats[] = {{"lookSensitivityX", &Settings::lookSensitivityX},
                                  {"lookSensitivityY", &Settings::lookSensitivityY},
                                  {"aimSlowdown", &Settings::aimSlowdown},
                                  {"musicVolume", &Settings::musicVolume},
                                  {"soundVolume", &Settings::soundVolume}};
constexpr BoolField kBools[] = {{"invertLook", &Settings::invertLook}, {"fullscreen", &Settings::fullscreen}};

}  // namespace

Settings Settings::limited() const {
    const Settings d;
    Settings s = *this;
    s.lookSensitivityX = within(lookSensitivityX, 0.1f, 5.f, d.lookSensitivityX);
    s.lookSensitivityY = within(lookSensitivityY, 0.1f, 5.f, d.lookSensitivityY);
    s.aimSlowdown = within(aimSlowdown, 0.1f, 1.f, d.aimSlowdown);
    s.musicVolume = within(musicVolume, 0.f, 1.f, d.musicVolume);
    s.soundVolume = within(soundVolume, 0.f, 1.f, d.soundVolume);
    return s;
}

SettingsStore::SettingsStore(std::string path, FileSystem& fs) : path_(std::move(path)), fs_(fs) {}

SettingsStore::~SettingsStore() {
    try {
        flush();
    } catch (...) {
        // A destructor must not throw; the failure was logged if it got that far.
    }
}

bool SettingsStore::load() {
    settings_ = Settings{};
    dirty_ = false;
    // Moves even when no file exists, since the settings may just have gone back to their
    // defaults.
    ++revision_;
    nlohmann::json doc;
    SavedRead read;
    try {
        read = readSavedJson(fs_, path_, kFormat, kVersion, kLimits, doc);
    } catch (const std::exception& e) {
        read = {SavedRead::Damaged, std::string("unreadable: ") + e.what()};
    }
    if (read.status == SavedRead::Missing) return true;
    if (read.status == SavedRead::Good) {
        // A value of the wrong kind is a damaged file too: a half-read one would hide what went wrong.
        Settings s;
        // Names the last field of the wrong kind. A field absent from the file is no error and
        // keeps its default.
        std::string bad;
        for (const FloatField& f : kFloats)
            if (auto it = doc.find(f.key); it != doc.end()) {
                if (it->is_number())
                    s.*f.member = it->get<float>();
                else
                    bad = f.key;
            }
        for (const BoolField& f : kBools)
            if (auto it = doc.find(f.key); it != doc.end()) {
                if (it->is_boolean())
                    s.*f.member = it->get<bool>();
                else
                    bad = f.key;
            }
        if (bad.empty()) {
            // Out-of-range numbers are corrected, not treated as damage: a musicVolume of 1.7
            // loads as 1. The store stays clean, so the file keeps 1.7 until a later change is
            // flushed.
            settings_ = s.limited();
            return true;
        }
        read = {SavedRead::Damaged, "\"" + bad + "\" has a value of the wrong kind"};
    }
    const std::string aside = moveAside(fs_, path_);
    log::warn("settings file '{}' is damaged ({}); using the default settings{}", path_, read.problem,
              aside.empty() ? "" : " (the file was moved to '" + aside + "')");
    return false;
}

void SettingsStore::set(const Settings& settings) {
    const Settings next = settings.limited();
    // Compared after limiting, so asking for a sensitivity of 9 while 5 is held changes nothing
    // and causes no write.
    if (next == settings_) return;
    settings_ = next;
    dirty_ = true;
    ++revision_;
}

bool SettingsStore::flush() {
    // With saving off this reports success, yet the store stays dirty.
    if (!dirty_ || !saving_) return true;
    nlohmann::json doc = {{"format", kFormat}, {"version", kVersion}};
    // Floats are widened to double: 0.1f is written as 0.10000000149011612 and reads back as the
    // same float.
    for (const FloatField& f : kFloats) doc[f.key] = settings_.*f.member;
    for (const BoolField& f : kBools) doc[f.key] = settings_.*f.member;
    std::string why;
    if (!replaceSavedFile(fs_, path_, doc.dump(1) + "\n", why)) {
        if (!failureLogged_) log::error("cannot save the settings to '{}': {}", path_, why);
        // Silences repeats until a write succeeds; dirty_ stays set, so the next flush() tries
        // again.
        failureLogged_ = true;
        return false;
    }
    failureLogged_ = false;
    dirty_ = false;
    return true;
}

std::string settingsPathBeside(const std::string& progressPath) {
    return parentDirectory(progressPath) + "/settings.json";
}

}  // namespace engine
