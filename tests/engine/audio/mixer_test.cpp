// The mixer: voices summed with their volumes, pitch by resampling, distance fading and panning, the
// global pause, and an output pulling each frame's share.
#include "audio_test_support.h"

using namespace engine;
using audiotest::AudioFixture;
using audiotest::constantClip;
using audiotest::rampClip;

namespace {

constexpr int32_t kRate = 48000;  // clips at the output rate: one sample per frame when the pitch is 1

class MixerTest : public AudioFixture {
protected:
    MixerTest() : AudioFixture(kRate) {
        audio.library().add(constantClip("flat", 1.f, kRate, 0.25f));
        audio.library().add(rampClip("ramp", 400, kRate));
    }

    std::vector<float> mix(int32_t frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, -9.f);
        EXPECT_EQ(audio.mix(out), frames);
        return out;
    }
};

TEST_F(MixerTest, SumsVoicesWithTheirVolumes) {
    AudioSource& a = makeSource("A");
    AudioSource& b = makeSource("B");
    a.clip = {"flat"};
    a.volume = 0.5f;
    b.clip = {"ramp"};
    a.play();
    b.play();
    b.playOneShot("flat", 0.4f);  // layered on B at 0.4 × B's volume
    const auto out = mix(64);
    for (int k = 0; k < 64; ++k) {
        const float expected = 0.5f * 0.25f + static_cast<float>(k) / 1000.f + 0.4f * 0.25f;
        ASSERT_FLOAT_EQ(out[2 * k], expected) << "frame " << k;
        ASSERT_FLOAT_EQ(out[2 * k + 1], expected) << "a plain source is centred";
    }
    EXPECT_NEAR(a.playbackTime(), 64.f / kRate, 1e-7f) << "mixing moves the voices on";

    b.mute = true;
    a.volume = 3.f;  // limited to 1
    const auto next = mix(8);
    for (int k = 0; k < 8; ++k) ASSERT_FLOAT_EQ(next[2 * k], 0.25f);
    EXPECT_NEAR(b.playbackTime(), 72.f / kRate, 1e-7f) << "a muted source keeps moving";
}

TEST_F(MixerTest, PitchResamplesTheClip) {
    struct Case {
        float pitch;
        float (*expected)(int frame);  // the ramp read at pitch × frame samples
    };
    const Case cases[] = {
        {2.f, [](int k) { return 2.f * k / 1000.f; }},
        {0.5f, [](int k) { return 0.5f * k / 1000.f; }},  // halfway samples are interpolated
        {-1.f, [](int k) { return (400.f - k) / 1000.f - (k == 0 ? 0.001f : 0.f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        AudioSource& s = makeSource("Pitched");
        s.clip = {"ramp"};
        s.pitch = c.pitch;
        s.play();
        const auto out = mix(32);
        for (int k = 1; k < 32; ++k) ASSERT_NEAR(out[2 * k], c.expected(k), 1e-6f) << "frame " << k;
        s.stop();
    }
}

TEST_F(MixerTest, SpatialBlendFadesByDistanceAndPansTowardsTheSource) {
    struct Case {
        Vec3 at;
        float blend;
        float left, right;  // gain of each channel on a clip of 1
    };
    const Case cases[] = {
        {{0, 0, 10}, 1.f, 0.1f, 0.1f},                 // ahead at 10 × minDistance: 1 ÷ 10
        {{0, 0, 10}, 0.5f, 0.55f, 0.55f},              // half way between plain and placed
        {{0, 0, 0.5f}, 1.f, 1.f, 1.f},                 // inside minDistance: full
        {{0, 0, 900}, 1.f, 1.f / 500.f, 1.f / 500.f},  // the fade stops at maxDistance
        {{10, 0, 0}, 1.f, 0.f, 0.1f},                  // on the listener's right
        {{-10, 0, 0}, 0.5f, 0.55f, 0.275f},
        {{0, 0, 10}, 0.f, 1.f, 1.f},  // not placed: distance plays no part
    };
    audio.library().add(constantClip("one", 1.f, kRate, 1.f));
    audio.setListenerPose({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at (" << c.at.x << ", " << c.at.z << "), blend " << c.blend);
        AudioSource& s = makeSource("Placed", c.at);
        s.clip = {"one"};
        s.spatialBlend = c.blend;
        s.play();
        const auto out = mix(4);
        EXPECT_NEAR(out[2], c.left, 1e-5f);
        EXPECT_NEAR(out[3], c.right, 1e-5f);
        s.stop();
    }

    // A listener object turned to face +X hears a source at +X dead ahead, from its own place.
    SceneObject& ear = engine.activeScene().createObject("Ear");
    ear.transform().setPosition({5, 0, 0});
    ear.transform().setRotation(Quat::euler(0, 90, 0));
    audio.setListener(Ref<SceneObject>(ear));
    AudioSource& s = makeSource("Ahead", {15, 0, 0});
    s.clip = {"one"};
    s.spatialBlend = 1.f;
    s.play();
    const auto out = mix(2);
    EXPECT_NEAR(out[0], 0.1f, 1e-5f);
    EXPECT_NEAR(out[1], 0.1f, 1e-5f);
    EXPECT_NEAR(audio.listenerPosition().x, 5.f, 1e-6f);
}

TEST_F(MixerTest, GlobalPauseMixesSilenceAndHoldsTheVoices) {
    AudioSource& s = makeSource("S");
    s.clip = {"flat"};
    s.play();
    audio.setPaused(true);
    for (float v : mix(16)) ASSERT_EQ(v, 0.f);
    EXPECT_EQ(s.playbackTime(), 0.f);
    audio.setPaused(false);
    EXPECT_FLOAT_EQ(mix(16)[0], 0.25f);
}

// Records what it pulls; TAKE is the share of each pull it mixes.
class RecordingOutput : public AudioOutput {
public:
    explicit RecordingOutput(float take) : take_(take) {}
    int32_t sampleRate() const override { return kRate; }
    void pull(Audio& mixer, int32_t frames) override {
        offered += frames;
        buffer.assign(static_cast<size_t>(frames * take_) * 2, 0.f);
        taken += mixer.mix(buffer);
        std::vector<float> more(8);
        mixer.mix(more);  // past the pull's share this is silence, and the voices do not move for it
        extra = more;
    }
    int32_t offered = 0, taken = 0;
    std::vector<float> buffer, extra;

private:
    float take_;
};

TEST_F(MixerTest, AnOutputPullsEachFramesShareAndWhatItLeavesStillPasses) {
    for (float take : {1.f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "output takes " << take);
        RecordingOutput output(take);
        audio.setOutput(&output);
        AudioSource& s = makeSource("S");
        s.clip = {"flat"};
        s.play();
        engine.frame(0.01f);
        EXPECT_EQ(output.offered, 480);
        EXPECT_EQ(output.taken, static_cast<int32_t>(480 * take));
        EXPECT_FLOAT_EQ(output.buffer.front(), 0.25f);
        EXPECT_FLOAT_EQ(output.buffer.back(), 0.25f);
        for (float v : output.extra) EXPECT_EQ(v, take < 1.f ? 0.25f : 0.f);
        EXPECT_NEAR(s.playbackTime(), 0.01f, 1e-6f) << "the source moved by the frame's time, once";
        s.stop();
        audio.setOutput(nullptr);
    }
}

}  // namespace
