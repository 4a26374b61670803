// The clips by name: WAV files from an optional folder, else the built-in recipes, else a short silent clip
// (with one warning per name, so a content typo is visible and never a crash).
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioLibrary {
public:
    /// A library that synthesises its clips at SAMPLERATE frames per second.
    explicit AudioLibrary(int32_t sampleRate = 22050);
    AudioLibrary(const AudioLibrary&) = delete;
    AudioLibrary& operator=(const AudioLibrary&) = delete;

    /// The clip named NAME, made on first use; an unknown name is warned about once and gives the silent clip.
    /// The reference stays valid for the library's life.
    const AudioClip& get(std::string_view name);
    /// True when NAME gives a real sound (an added clip, a file or a recipe); never warns.
    bool has(std::string_view name);
    /// Adds CLIP under its name, replacing the samples of an earlier clip of that name in place.
    const AudioClip& add(AudioClip clip);
    /// Looks for NAME.wav in FOLDER before the recipes; empty stops looking.
    void setFolder(std::string folder) { folder_ = std::move(folder); }
    /// The clip that stands in for unknown names (0.1 s of silence).
    const AudioClip& silent() const { return silent_; }
    /// Frames per second of synthesised clips.
    int32_t sampleRate() const { return sampleRate_; }

private:
    const AudioClip* load(std::string_view name);

    int32_t sampleRate_;
    std::string folder_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::set<std::string, std::less<>> unknown_;
    AudioClip silent_;
};

}  // namespace engine
