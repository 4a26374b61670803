/*
 * Turns the bytes of a PCM WAV file into a mono float clip. decodeWav first walks the chunks,
 * noting the format fields and where the sample data lies, and only afterwards checks that both
 * were found and are of a kind it can read, so the order of the chunks does not matter. The
 * samples are converted last, with the channels of each frame averaged into one value.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>

namespace engine {

float AudioClip::length() const {
    if (sampleRate <= 0) return 0.f;
    return static_cast<float>(static_cast<double>(samples.size()) / sampleRate);
}

namespace {

// Assembling the value byte by byte reads little-endian data correctly on any host and from any
// alignment.
uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t readU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::optional<AudioClip> decodeWav(std::span<const uint8_t> bytes, std::string name, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    std::span<const uint8_t> data;
    bool haveData = false;
    size_t at = 12;
    // Chunks are walked by their declared sizes, each checked against what is left, so a truncated file
    // is an error and never a read past the end.
    while (at + 8 <= bytes.size()) {
        // A four-letter id and a four-byte size precede each body. The loop condition guarantees
        // these eight bytes, so left below cannot wrap under zero.
        const uint8_t* head = bytes.data() + at;
        const uint32_t size = readU32(head + 4);
        const size_t bodyAt = at + 8;
        const size_t left = bytes.size() - bodyAt;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            // Sixteen bytes are needed because the last field read, the bit depth, sits at offsets
            // 14 and 15.
            if (size < 16 || size > left) {
                error = "format chunk is truncated";
                return std::nullopt;
            }
            const uint8_t* f = bytes.data() + bodyAt;
            format = readU16(f);
            channels = readU16(f + 2);
            rate = readU32(f + 4);
            bits = readU16(f + 14);
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // A writer that never patched the size leaves it too large: take what is there.
            data = bytes.subspan(bodyAt, size > left ? left : size);
            haveData = true;
        }
        // Stepping over a chunk that claims more than is left would pass the end, so the walk
        // stops; an oversized data chunk has already been kept by now.
        if (size > left) break;
        // A 5-byte body takes one pad byte, so the walk moves on by 8 + 5 + 1 = 14 bytes.
        at = bodyAt + size + (size & 1u);  // chunks are padded to an even size
    }
    if (!haveFormat) {
        error = "no format chunk";
        return std::nullopt;
    }
    if (!haveData) {
        error = "no data chunk";
        return std::nullopt;
    }
    if (format != 1) {
        error = "only PCM is read (format " + std::to_string(format) + ")";
        return std::nullopt;
    }
    if (bits != 8 && bits != 16) {
        error = "only 8 or 16 bit samples are read (" + std::to_string(bits) + " bit)";
        return std::nullopt;
    }
    // Zero channels would divide by zero below, and the upper limit on the rate also keeps its
    // cast to int32_t in range.
    if (channels == 0 || rate == 0 || rate > 384000) {
        error = "bad channel count or sample rate";
        return std::nullopt;
    }
    const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    // Only whole frames count: 16 bit stereo uses 4 bytes each, so 10 bytes of data give 2 frames
    // and the last 2 bytes are dropped.
    const size_t frames = data.size() / frameBytes;
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = static_cast<int32_t>(rate);
    clip.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        const uint8_t* p = data.data() + i * frameBytes;
        float sum = 0.f;
        for (uint16_t c = 0; c < channels; ++c) {
            // 8 bit samples are unsigned around 128, so 0 becomes -1 and 128 becomes 0; 16 bit
            // samples are signed, so -32768 becomes -1.
            if (bits == 8)
                sum += (static_cast<float>(p[c]) - 128.f) / 128.f;
            else
                sum += static_cast<float>(static_cast<int16_t>(readU16(p + 2 * c))) / 32768.f;
        }
        clip.samples[i] = sum / channels;
    }
    return clip;
}

}  // namespace engine
