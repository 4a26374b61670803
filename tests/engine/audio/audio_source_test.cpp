// Audio sources: how long a clip counts as playing, the global pause, loops, layered one-shots, pausing,
// and what stops a source.
#include <nlohmann/json.hpp>

#include "audio_test_support.h"
#include "engine/scene/field_json.h"

using namespace engine;
using audiotest::AudioFixture;
using audiotest::constantClip;

namespace {

// At this step the 0.5 s clip lasts 10 frames and the 0.2 s one 4, at pitch 1. The frame counts
// below rest on that.
constexpr float kDt = 0.05f;

// The engine, the audio service and makeSource come from the base fixture. Each test starts with
// one source and two clips of known length.
class AudioSourceTest : public AudioFixture {
protected:
    AudioSourceTest() : source(makeSource("Speaker")) {
        audio.library().add(constantClip("half", 0.5f, 8000));
        audio.library().add(constantClip("blip", 0.2f, 8000));
    }
    AudioSource& source;
};

TEST_F(AudioSourceTest, PlaysForLengthOverPitchOfUnscaledTime) {
    struct Case {
        float pitch;
        float timeScale;
        int frames;  // first frame after which the 0.5 s clip no longer plays: ceil(0.5 / |pitch| / dt)
    };
    // At pitch 1.5 the clip lasts 0.333 s, or 6.67 frames, so it is over after the 7th. The last
    // two cases change the time scale and keep the counts of scale 1; even scale 0 does not hold a
    // sound back.
    const Case cases[] = {{1.f, 1.f, 10},  {2.f, 1.f, 5},  {0.5f, 1.f, 20}, {1.5f, 1.f, 7},
                          {-1.f, 1.f, 10}, {1.f, 0.f, 10}, {2.f, 0.25f, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
        engine.time().setTimeScale(c.timeScale);
        source.clip = {"half"};
        source.pitch = c.pitch;
        source.play();
        EXPECT_TRUE(source.isPlaying());
        // One frame short of the end, so that the next one has to be the frame that finishes the
        // clip.
        engine.runFrames(c.frames - 1, kDt);
        EXPECT_TRUE(source.isPlaying());
        const float heard = (c.frames - 1) * kDt * std::fabs(c.pitch);
        // A negative pitch plays from the end towards 0: after 9 frames at -1 the position is 0.5
        // - 0.45 = 0.05. The time scale is left out of the sum on purpose.
        EXPECT_NEAR(source.playbackTime(), c.pitch > 0.f ? heard : 0.5f - heard, 1e-4f);
        engine.frame(kDt);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(source.playbackTime(), 0.f);
        // A finished source must also drop out of the service's count, not just report that it is
        // silent.
        EXPECT_EQ(audio.activeSourceCount(), 0u);
    }
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySourceAndResumesWhereItStood) {
    AudioSource& other = makeSource("Other");
    source.clip = other.clip = {"half"};
    source.play();
    // This source has no main clip under way, so it shows that the pause holds one-shots as well.
    other.playOneShot("half");
    engine.runFrames(4, kDt);
    audio.setPaused(true);
    // 2.5 s, five times the length of the clip, so a source that went on counting would have
    // ended.
    engine.runFrames(50, kDt);
    EXPECT_TRUE(audio.paused());
    EXPECT_TRUE(source.isPlaying()) << "the global pause holds sources; it does not stop them";
    EXPECT_TRUE(other.isPlaying());
    EXPECT_NEAR(source.playbackTime(), 0.2f, 1e-4f);
    // On a source that is playing, play() starts over from 0, unlike on one held by its own
    // pause().
    source.play();  // a sound started under the pause waits too
    EXPECT_NEAR(source.playbackTime(), 0.f, 1e-6f);
    engine.runFrames(4, kDt);
    audio.setPaused(false);
    // The restarted clip reaches 0.45 s of 0.5 here, so it needs one more frame.
    engine.runFrames(9, kDt);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(other.isPlaying()) << "the one-shot had 0.3 s left and got 0.45 s";
    engine.frame(kDt);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, LoopNeverEndsAndItsPositionStaysInsideTheClip) {
    source.clip = {"half"};
    source.loop = true;
    // A frame moves the clip by 0.065 s, which does not divide 0.5 evenly. The wraps therefore
    // land at varying points, where a position equal to or beyond the length would show up.
    source.pitch = 1.3f;
    source.play();
    for (int i = 0; i < 400; ++i) {
        engine.frame(kDt);
        ASSERT_TRUE(source.isPlaying()) << "frame " << i;
        ASSERT_GE(source.playbackTime(), 0.f);
        ASSERT_LT(source.playbackTime(), 0.5f);
    }
    source.loop = false;  // the pass under way is the last
    // Eight frames cover 0.52 s, more than one whole pass, so this is enough wherever in the clip
    // the loop stood.
    engine.runFrames(8, kDt);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainClipAndStopTakesBoth) {
    source.clip = {"half"};
    source.loop = true;
    source.play();
    engine.runFrames(2, kDt);
    // One call takes an asset with a volume, the next a bare name; both must add a layer without
    // replacing the other.
    source.playOneShot(ClipAsset{"blip"}, 0.5f);
    source.playOneShot("blip");
    EXPECT_EQ(source.oneShotCount(), 2u);
    // 0.15 s of the 0.2 s one-shots, so both are still there; the next frame ends them together.
    // The main clip goes from 0.1 to 0.25 s.
    engine.runFrames(3, kDt);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.playbackTime(), 0.25f, 1e-4f) << "the one-shots did not restart the main clip";
    EXPECT_EQ(source.oneShotCount(), 2u);
    engine.frame(kDt);
    EXPECT_EQ(source.oneShotCount(), 0u);
    EXPECT_TRUE(source.isPlaying());

    // The main clip is looping at this point, so stop() has two different kinds of playback to
    // end.
    source.playOneShot("blip");
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0u);

    // With no main clip, a one-shot alone makes the source play (the launcher's empty click waits on that).
    source.playOneShot("blip");
    EXPECT_TRUE(source.isPlaying());
    engine.runFrames(4, kDt);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayOrUnPauseResumesIt) {
    source.clip = {"half"};
    source.play();
    source.playOneShot("blip");
    // Leaves the one-shot with 0.1 s to go. It would be gone after the 20 frames below if the
    // pause did not hold it too.
    engine.runFrames(2, kDt);
    source.pause();
    EXPECT_FALSE(source.isPlaying()) << "a paused source does not play";
    EXPECT_TRUE(source.isPaused());
    engine.runFrames(20, kDt);
    EXPECT_NEAR(source.playbackTime(), 0.1f, 1e-4f);
    EXPECT_EQ(source.oneShotCount(), 1u);
    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.playbackTime(), 0.1f, 1e-4f) << "play resumes a paused clip";
    source.pause();
    source.unPause();
    // Two frames from 0.1 s lead to 0.2 s, so neither pausing again nor unPause() loses or repeats
    // any of the clip.
    engine.runFrames(2, kDt);
    EXPECT_NEAR(source.playbackTime(), 0.2f, 1e-4f);

    source.clip = {"blip"};  // another clip ends the one under way; play starts the new one from 0
    // Reads 0 right after the assignment, with no frame or play() in between.
    EXPECT_EQ(source.playbackTime(), 0.f);
    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.playbackTime(), 0.f);
}

TEST_F(AudioSourceTest, ADisabledSourceOrInactiveObjectStopsAndPlaysOnAwakeAgain) {
    struct Case {
        const char* what;
        bool viaObject;
    };
    // The order counts. The disabled source runs first and uses up the one warning, which is why
    // the second case expects none from the same source.
    for (const Case c : {Case{"disabled source", false}, Case{"inactive object", true}}) {
        SCOPED_TRACE(c.what);
        source.clip = {"half"};
        // Looping, so that the clip cannot reach its end by itself and hide what stopped it.
        source.loop = true;
        source.play();
        engine.runFrames(3, kDt);
        if (c.viaObject)
            source.object().setActive(false);
        else
            source.setEnabled(false);
        EXPECT_FALSE(source.isPlaying());
        log::Capture capture;
        // The attempt is refused and not saved for later.
        source.play();
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(capture.count("Speaker: AudioSource is disabled"), c.viaObject ? 0 : 1) << "warned once per source";
        if (c.viaObject)
            source.object().setActive(true);
        else
            source.setEnabled(true);
        EXPECT_TRUE(source.isPlaying()) << "playOnAwake plays each time the source becomes active";
        EXPECT_EQ(source.playbackTime(), 0.f);
        // Ends the sound that activation started, so the next case begins from a silent source.
        source.stop();
    }
}

TEST_F(AudioSourceTest, IsRegisteredForSceneDataAndCallsByName) {
    registerAudioTypes(Registry::global());  // idempotent
    const TypeInfo* type = Registry::global().find("AudioSource");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> fields;
    for (const FieldInfo& f : type->fields) fields.push_back(f.name);
    // Names and order are both compared, so a field added, renamed or moved has to be changed here
    // as well.
    EXPECT_EQ(fields, (std::vector<std::string>{"clip", "volume", "pitch", "loop", "spatialBlend", "playOnAwake",
                                                "mute", "music", "minDistance", "maxDistance"}));
    ReadContext ctx;
    const FieldInfo* clipField = type->field("clip");
    // Fills the field as scene data does: access() finds it in the object and ops converts the
    // JSON. Plain text is enough for a clip.
    ASSERT_TRUE(fieldFromJson(*clipField->ops, clipField->access(type->self(&source)), Json("half"), ctx));
    EXPECT_EQ(source.clip.name, "half");

    // Each call returns true when the method was found by name; the state checks in between show
    // that it really ran.
    EXPECT_TRUE(source.call("play"));
    EXPECT_TRUE(source.call("playOneShot", std::string("blip")));
    EXPECT_EQ(source.oneShotCount(), 1u);
    EXPECT_TRUE(source.call("pause"));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.call("unPause"));
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(source.call("stop"));
    EXPECT_FALSE(source.isPlaying());
}

// Does without the fixture, because there must be no Audio at first.
TEST(AudioSourceWithoutService, LogsOnceNamingTheObjectAndNeverPlays) {
    log::Capture capture;
    Engine engine;
    SceneObject& o = engine.activeScene().createObject("Radio");
    auto& source = o.addComponent<AudioSource>();
    source.clip = {"shot"};
    source.play();
    // Two calls fail for the same reason, and the count below still expects one message.
    source.playOneShot("shot");
    engine.frame(kDt);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(capture.count("Radio: AudioSource found no Audio service"), 1);

    // The service arrives after the source was made and has already failed once; the source must
    // find it from here on.
    Audio audio(engine);
    source.clip = {};
    source.play();
    source.play();
    EXPECT_EQ(capture.count("Radio: AudioSource.clip is empty"), 1);
    // NaN makes any position computed from it NaN too, and comparisons with it are false, so it
    // needs handling of its own.
    source.pitch = std::nanf("");
    source.playOneShot("shot");
    engine.frame(kDt);
    EXPECT_EQ(capture.count("Radio: AudioSource.pitch is not a number"), 1);
    EXPECT_TRUE(source.isPlaying()) << "a source with a broken pitch stands still rather than failing";
}

TEST(AudioService, OutlivedSourcesAreStoppedAndServicesWithdrawn) {
    Engine engine;
    SceneObject& o = engine.activeScene().createObject("Radio");
    auto& source = o.addComponent<AudioSource>();
    {
        // The inner block ends the service while the engine and the source live on, the reverse of
        // the usual order.
        Audio audio(engine);
        EXPECT_EQ(engine.service<Audio>(), &audio);
        EXPECT_EQ(engine.service<AudioLibrary>(), &audio.library());
        source.clip = {"engine"};
        // A loop has no end of its own, so silence after the block can only come from the service
        // going away.
        source.loop = true;
        source.play();
        engine.frame(kDt);
        EXPECT_TRUE(source.isPlaying());
    }
    EXPECT_EQ(engine.service<Audio>(), nullptr);
    EXPECT_EQ(engine.service<AudioLibrary>(), nullptr);
    EXPECT_FALSE(source.isPlaying()) << "its clips lived in the library that is gone";
    // A further frame must run without trouble while the source is still in the scene and its
    // service is gone.
    engine.frame(kDt);
}

}  // namespace
