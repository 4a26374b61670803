/*
 * Finds clips by name and makes them on first request. Lookups try the stored clips, then the
 * names known to be missing, and reach load only for names in neither; load tries a WAV file, then
 * a recipe, and stores what it gets through add. Each clip sits behind its own pointer and is
 * never removed, so references handed out stay good while the map grows.
 */
#include "engine/audio/audio_library.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/clip_synth.h"
#include "engine/core/log.h"

namespace engine {

AudioLibrary::AudioLibrary(int32_t sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 22050) {
    if (sampleRate <= 0) log::error("audio library: sample rate {} is not positive, using {}", sampleRate, sampleRate_);
    silent_.name = "silent";
    silent_.sampleRate = sampleRate_;
    silent_.samples.assign(static_cast<size_t>(sampleRate_ / 10), 0.f);
}

const AudioClip& AudioLibrary::get(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return *it->second;
    // A name that failed once is not looked for again, even after the folder changes, until add
    // supplies a clip for it.
    if (unknown_.contains(name)) return silent_;
    if (const AudioClip* clip = load(name)) return *clip;
    log::warn("audio: no clip named \"{}\" (no file, no recipe); it plays as silence", name);
    unknown_.emplace(name);
    return silent_;
}

bool AudioLibrary::has(std::string_view name) {
    if (clips_.contains(name)) return true;
    if (unknown_.contains(name)) return false;
    // A miss is not recorded in unknown_, so a later get still gives its warning; until then each
    // call tries to load again.
    return load(name) != nullptr;
}

const AudioClip& AudioLibrary::add(AudioClip clip) {
    unknown_.erase(clip.name);
    if (auto it = clips_.find(clip.name); it != clips_.end()) {
        *it->second = std::move(clip);  // in place: voices hold pointers to the clip
        return *it->second;
    }
    // The key is copied before the clip, name included, is moved from.
    std::string key = clip.name;
    auto& slot = clips_[key];
    slot = std::make_unique<AudioClip>(std::move(clip));
    return *slot;
}

const AudioClip* AudioLibrary::load(std::string_view name) {
    if (!folder_.empty()) {
        const std::filesystem::path path = std::filesystem::path(folder_) / (std::string(name) + ".wav");
        // With an error code the check does not throw on a file system error; such a path simply
        // counts as no file.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            std::ifstream in(path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string error;
            if (auto clip = decodeWav(bytes, std::string(name), error)) return &add(std::move(*clip));
            log::error("audio: {}: {}; trying the built-in recipes", path.string(), error);
        }
    }
    if (auto clip = synthesiseClip(name, sampleRate_)) return &add(std::move(*clip));
    return nullptr;
}

}  // namespace engine
