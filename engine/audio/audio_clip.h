// Sound clips: mono float samples at a sample rate, found by name in the audio library.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int32_t sampleRate = 22050;
    std::vector<float> samples;  // mono, nominally within -1..1
    bool loopable = false;       // made to repeat without a click at the seam

    /// Length in seconds (samples ÷ sample rate; 0 for an empty clip).
    float length() const;
    /// Number of samples.
    size_t sampleCount() const { return samples.size(); }
};

/// Decodes a RIFF WAVE file (PCM, 8 or 16 bit, any channel count mixed down to mono) into a clip named NAME;
/// nothing, with ERROR saying why, when the bytes are not such a file.
std::optional<AudioClip> decodeWav(std::span<const uint8_t> bytes, std::string name, std::string& error);

}  // namespace engine
