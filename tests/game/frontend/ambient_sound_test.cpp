// The ambient sounds beside the menus: soundplay every 40 s from 20 s on, and the thunder switched off 16 s after
// activation and on again 40 s later.
#include "engine/audio/audio_source.h"
#include "frontend_test_support.h"
#include "game/frontend/OnOFfObject.h"
#include "game/frontend/soundplay.h"

namespace {

using fetest::FrontendTest;

class AmbientSoundTest : public FrontendTest {
protected:
    AmbientSoundTest() {
        // Half a second of sound, so each play can be seen starting and ending.
        services.audio().library().add({"blip", 22050, std::vector<float>(11025, 0.25f), false});
    }
    engine::AudioSource& source(engine::SceneObject& o) {
        auto& s = o.addComponent<engine::AudioSource>();
        s.clip.name = "blip";
        s.playOnAwake = false;
        return s;
    }
};

TEST_F(AmbientSoundTest, SoundplayPlaysAt20And60And100Seconds) {
    engine::SceneObject& holder = screenHolder("Birds");
    engine::AudioSource& audio = source(holder);
    auto& birds = holder.addComponent<game::soundplay>();
    holder.setActive(true);
    frames(1, 0.1f);
    EXPECT_EQ(birds.audios.get(), &audio);

    // Each play lasts half a second: heard just after each due time, silent just before and well after.
    const std::pair<double, bool> checks[] = {{19.8, false},  {20.2, true},   {21.0, false}, {59.8, false},
                                              {60.2, true},   {61.0, false},  {99.8, false}, {100.2, true},
                                              {101.0, false}, {139.8, false}, {140.2, true}};
    for (auto [at, playing] : checks) {
        runUntil(at, 0.1f);
        EXPECT_EQ(audio.isPlaying(), playing) << "at " << at << " s";
    }
}

TEST_F(AmbientSoundTest, SoundplayRewindsAPausedSource) {
    engine::SceneObject& holder = screenHolder("Birds");
    engine::AudioSource& audio = source(holder);
    auto& birds = holder.addComponent<game::soundplay>();
    holder.setActive(true);
    frames(1);
    audio.play();
    frames(10);  // 0.2 s in
    audio.pause();
    birds.PlaySound();
    EXPECT_TRUE(audio.isPlaying());
    EXPECT_LT(audio.playbackTime(), 0.01f);
}

TEST_F(AmbientSoundTest, SoundplayWithoutASourceLogsAndStaysQuiet) {
    engine::SceneObject& holder = screenHolder("Birds");
    holder.addComponent<game::soundplay>();
    holder.setActive(true);
    runUntil(21.0, 0.1f);
    EXPECT_GE(log.count("audios"), 2);  // at start, and at the first play
}

TEST_F(AmbientSoundTest, ThunderIsOffFrom16To56SecondsAndSoOnForEver) {
    engine::AudioSource& thunder = source(object("Thunder"));
    engine::SceneObject& holder = screenHolder("Storm");
    auto& storm = holder.addComponent<game::OnOFfObject>();
    storm.thunder = &thunder;
    holder.setActive(true);

    const std::pair<double, bool> checks[] = {{15.9, true},  {16.1, false}, {55.9, false},  {56.1, true},
                                              {71.9, true},  {72.1, false}, {111.9, false}, {112.1, true},
                                              {127.9, true}, {128.1, false}};
    for (auto [at, enabled] : checks) {
        runUntil(at, 0.05f);
        EXPECT_EQ(thunder.enabled(), enabled) << "at " << at << " s";
    }
    EXPECT_EQ(storm.routineCount(), 1u);  // each cycle hands over to the next; none piles up
}

TEST_F(AmbientSoundTest, ThunderCycleStartsAgainOnEachActivation) {
    engine::AudioSource& thunder = source(object("Thunder"));
    engine::SceneObject& holder = screenHolder("Storm");
    holder.addComponent<game::OnOFfObject>().thunder = &thunder;
    holder.setActive(true);
    runUntil(10.0, 0.05f);
    holder.setActive(false);  // the routine stops with its object
    runUntil(30.0, 0.05f);
    EXPECT_TRUE(thunder.enabled());
    holder.setActive(true);
    runUntil(45.9, 0.05f);
    EXPECT_TRUE(thunder.enabled());
    runUntil(46.1, 0.05f);
    EXPECT_FALSE(thunder.enabled());
}

TEST_F(AmbientSoundTest, EachDirectOnSoundAddsACycle) {
    engine::AudioSource& thunder = source(object("Thunder"));
    engine::SceneObject& holder = screenHolder("Storm");
    auto& storm = holder.addComponent<game::OnOFfObject>();
    storm.thunder = &thunder;
    holder.setActive(true);
    runUntil(50.0, 0.05f);
    storm.OnSound();  // a second cycle, 16 s from now
    EXPECT_EQ(storm.routineCount(), 2u);
    runUntil(56.1, 0.05f);
    EXPECT_TRUE(thunder.enabled());  // the first cycle switched it back on
    runUntil(66.1, 0.05f);
    EXPECT_FALSE(thunder.enabled());  // the second one switches it off again
}

}  // namespace
