// The clip library: synthesised recipes (length, determinism, loop seams, name variants), unknown names,
// and WAV files.
#include "engine/audio/audio_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/clip_synth.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// The largest distance from zero; 0 for silence and also for a clip without samples.
float peak(const AudioClip& c) {
    float p = 0.f;
    for (float s : c.samples) p = std::max(p, std::fabs(s));
    return p;
}

TEST(AudioLibrary, RecipesGiveTheSameAudibleSamplesEveryTime) {
    // The least the library must offer. The loop further down runs over the names it reports, so a
    // newly added recipe is tested without being listed here.
    const std::vector<std::string_view> required = {"shot",      "explosion", "click", "engine", "loop",
                                                    "music",     "reload",    "empty", "hurt",   "splash",
                                                    "footsteps", "generic",   "tick"};
    const auto names = clipRecipeNames();
    for (std::string_view name : required) EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

    // Two separate libraries, so equal samples cannot come from one cache handing back the same
    // clip.
    AudioLibrary first, second;
    for (std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        const AudioClip& a = first.get(name);
        const AudioClip& b = second.get(name);
        EXPECT_EQ(a.name, name);
        EXPECT_EQ(a.sampleRate, 22050);
        EXPECT_GT(a.length(), 0.f);
        EXPECT_EQ(a.samples, b.samples) << "recipes are deterministic";
        EXPECT_GT(peak(a), 0.5f);
        EXPECT_LE(peak(a), 1.f);
        // Compares addresses: a second get must return the stored clip, not an equal one made
        // again.
        EXPECT_EQ(&first.get(name), &a) << "made once, then found";
    }
}

TEST(AudioLibrary, SynthesisedLengthsFollowTheRecipeAtAnyRate) {
    struct Case {
        const char* name;
        float seconds;
    };
    const Case cases[] = {{"shot", 0.35f}, {"explosion", 1.8f}, {"click", 0.04f},
                          {"engine", 2.f}, {"music", 4.f},      {"footsteps", 1.f}};
    for (int32_t rate : {22050, 8000}) {
        AudioLibrary library(rate);
        for (const Case& c : cases) {
            const AudioClip& clip = library.get(c.name);
            // "click" gives 0.04 × 22050 = 882 samples at the default rate and 320 at 8000. The
            // duration stays fixed while the sample count follows the rate.
            EXPECT_EQ(clip.sampleCount(), static_cast<size_t>(std::lround(c.seconds * rate)))
                << c.name << " at " << rate;
            // Rounding to whole samples shifts the length by at most half a sample, so one sample
            // of tolerance is enough.
            EXPECT_NEAR(clip.length(), c.seconds, 1.f / rate) << c.name;
        }
    }
}

TEST(AudioLibrary, LoopableRecipesMeetAtTheSeam) {
    AudioLibrary library;
    for (const char* name : {"engine", "music", "loop", "footsteps"}) {
        const AudioClip& c = library.get(name);
        EXPECT_TRUE(c.loopable) << name;
        // The step across the seam is no bigger than a normal step inside the clip.
        float largest = 0.f;
        // Starts at 1 because each step looks back at the sample before it. The result is the
        // biggest jump the clip makes by itself.
        for (size_t i = 1; i < c.samples.size(); ++i)
            largest = std::max(largest, std::fabs(c.samples[i] - c.samples[i - 1]));
        // When the clip loops, the last sample is followed by the first. A jump there bigger than
        // those inside the clip could be heard as a click.
        EXPECT_LE(std::fabs(c.samples.front() - c.samples.back()), largest + 1e-6f) << name;
    }
    EXPECT_FALSE(library.get("shot").loopable);
}

TEST(AudioLibrary, NamesFindTheirRecipeFamilyAndVary) {
    struct Case {
        const char* name;
        const char* recipe;
    };
    // Case, trailing digits and added words do not hide the family. "walkloop" and "runloop" also
    // contain "loop", a recipe of its own, so the order of matching matters: footsteps has to win.
    // An empty result means that no family fits.
    const Case cases[] = {{"explosion2", "explosion"},
                          {"ExplodeSound1", "explosion"},
                          {"walkloop", "footsteps"},
                          {"runloop", "footsteps"},
                          {"fireSound", "shot"},
                          {"reloadSound", "reload"},
                          {"emptySound", "empty"},
                          {"hurt1", "hurt"},
                          {"Shot", "shot"},
                          {"menuMusic", "music"},
                          {"thunder", "thunder"},
                          {"uiswitchsound", "click"},
                          {"timer-tick", "tick"},
                          {"doorbell", ""}};
    for (const Case& c : cases) EXPECT_EQ(clipRecipeFor(c.name), std::string_view(c.recipe)) << c.name;

    AudioLibrary library;
    const AudioClip& plain = library.get("explosion");
    // plain is still in use after this call, so adding a clip to the library must not move those
    // already handed out.
    const AudioClip& variant = library.get("explosion2");
    EXPECT_EQ(variant.sampleCount(), plain.sampleCount());
    EXPECT_NE(variant.samples, plain.samples) << "a variant is not a copy";
}

TEST(AudioLibrary, AnUnknownNameIsWarnedOnceAndPlaysAsSilence) {
    log::Capture capture;
    AudioLibrary library;
    // has() comes first, while the name is still fresh, to show that a query neither logs nor
    // needs a get before it.
    EXPECT_FALSE(library.has("doorbell"));
    EXPECT_EQ(capture.count("doorbell"), 0) << "asking is not an error";
    const AudioClip& a = library.get("doorbell");
    const AudioClip& b = library.get("doorbell");
    library.get("xyzzy");
    // Unknown names share the one silent clip, so callers get a valid reference that plays 0.1 s
    // of nothing.
    EXPECT_EQ(&a, &library.silent());
    EXPECT_EQ(&b, &a);
    EXPECT_NEAR(a.length(), 0.1f, 1e-6f);
    EXPECT_EQ(peak(a), 0.f);
    EXPECT_EQ(capture.count("no clip named \"doorbell\""), 1);
    EXPECT_EQ(capture.count("no clip named \"xyzzy\""), 1);

    // The name has already been looked up and missed, so the library must not hold on to that
    // miss.
    library.add({"doorbell", 8000, std::vector<float>(80, 0.1f), false});
    EXPECT_TRUE(library.has("doorbell")) << "adding a clip makes the name known";
    EXPECT_EQ(library.get("doorbell").sampleCount(), 80u);
}

// Builds a WAV file in memory with a 44 byte header followed by the samples. Stereo samples are
// interleaved. Values are 0 to 255 for 8 bits and signed for 16. The tests below patch bytes at
// fixed offsets, so the header layout must not shift.
std::vector<uint8_t> wavBytes(uint16_t channels, uint16_t bits, uint32_t rate, const std::vector<int>& samples) {
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        // Lowest byte first, as WAV requires, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    // Copies exactly four characters and leaves the terminating zero out.
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * (bits / 8));
    tag("RIFF");
    // The RIFF size leaves out its own 8 byte header: 4 for the WAVE tag, 24 for the format chunk
    // and 8 for the data header make 36.
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    // Format 1 is plain PCM.
    put16(1);
    put16(channels);
    put32(rate);
    // Bytes per second; 16 bit stereo at 11025 gives 11025 × 2 × 2 = 44100.
    put32(rate * channels * (bits / 8));
    put16(static_cast<uint16_t>(channels * (bits / 8)));
    put16(bits);
    tag("data");
    put32(dataSize);
    for (int s : samples) {
        if (bits == 8)
            out.push_back(static_cast<uint8_t>(s));
        else
            put16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return out;
}

TEST(AudioLibrary, ReadsPcmWavFilesAndRejectsBrokenOnes) {
    std::string error;
    // Four values in two channels make two samples: 16384 is 0.5 and 0 is 0, with a mean of 0.25;
    // the second pair is full negative scale, -1.
    auto stereo = decodeWav(wavBytes(2, 16, 11025, {16384, 0, -32768, -32768}), "door", error);
    ASSERT_TRUE(stereo) << error;
    EXPECT_EQ(stereo->sampleRate, 11025);
    ASSERT_EQ(stereo->sampleCount(), 2u);
    EXPECT_FLOAT_EQ(stereo->samples[0], 0.25f) << "channels are mixed down";
    EXPECT_FLOAT_EQ(stereo->samples[1], -1.f);
    // 8 bit samples are unsigned with 128 as the zero line, so 128 reads as 0 and 0 as -1.
    auto eight = decodeWav(wavBytes(1, 8, 8000, {128, 255, 0}), "tick", error);
    ASSERT_TRUE(eight) << error;
    EXPECT_FLOAT_EQ(eight->samples[0], 0.f);
    EXPECT_FLOAT_EQ(eight->samples[2], -1.f);

    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    auto truncated = wavBytes(1, 16, 8000, {1, 2, 3});
    // The format data fills bytes 20 to 35, so a cut at 30 falls inside it, before any sample is
    // reached.
    truncated.resize(30);
    auto floats = wavBytes(1, 16, 8000, {1});
    // Byte 20 is the low byte of the format tag, and 3 stands for floating point samples.
    floats[20] = 3;
    auto wide = wavBytes(1, 16, 8000, {1});
    // Byte 34 is the low byte of the bit depth. It is patched because wavBytes writes depths other
    // than 8 as 16 bit values.
    wide[34] = 24;
    const Bad bad[] = {{"not RIFF", {'R', 'I', 'F'}, "not a RIFF WAVE file"},
                       {"truncated", truncated, "format chunk is truncated"},
                       {"float samples", floats, "only PCM"},
                       {"24 bit", wide, "only 8 or 16 bit"}};
    for (const Bad& b : bad) {
        // Cleared so that the message of the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(decodeWav(b.bytes, "x", error)) << b.what;
        EXPECT_NE(error.find(b.error), std::string::npos) << b.what << ": " << error;
    }
}

TEST(AudioLibrary, AFolderOfWavFilesComesBeforeTheRecipes) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("fp_audio_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the library reads it.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("shot.wav", wavBytes(1, 16, 8000, {8192, 8192, 8192}));
    write("explosion.wav", {'j', 'u', 'n', 'k'});
    log::Capture capture;
    AudioLibrary library;
    // Set before the first get, since a clip is kept once it has been made.
    library.setFolder(dir.string());
    EXPECT_EQ(library.get("shot").sampleCount(), 3u) << "the file wins over the recipe";
    // 8192 / 32768 = 0.25, the value written to the file above.
    EXPECT_FLOAT_EQ(library.get("shot").samples[0], 0.25f);
    // The recipe gives 1.8 × 22050 = 39690 samples, which four bytes of junk could not.
    EXPECT_GT(library.get("explosion").sampleCount(), 1000u) << "a broken file falls back to the recipe";
    EXPECT_EQ(capture.count("explosion.wav: not a RIFF WAVE file"), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
