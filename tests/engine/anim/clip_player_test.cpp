// The clip player: how long clips play at their speed, switching, stopping, cross-fades, unknown names,
// playing on activation, and events sent as the clip passes them.
#include "engine/anim/clip_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/anim/register_anim_types.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"

using namespace engine;

namespace {

// The frame counts below are worked out from this step: 0.5 s is 10 frames, 1 s is 20 and 2 s is
// 40. Change it and the counts in the cases, the list of expected bools and the clip times all
// have to be worked out again.
constexpr float kDt = 0.05f;

// Each test gets its own engine with one player on "Launcher". The clips added without a wrap mode
// end by themselves; "idle" loops and "aim" holds at its end.
class ClipPlayerTest : public ::testing::Test {
protected:
    ClipPlayerTest() {
        // The registry is shared by the whole process and this runs again for each test, so
        // registering has to bear repeats. The members below are already built at this point, the
        // player included.
        registerAnimTypes(Registry::global());
        player.addClip("ready", 0.5f);
        player.addClip("fire", 1.f);
        player.addClip("reload", 2.f);
        player.addClip("idle", 1.f, AnimationWrapMode::Loop);
        player.addClip("aim", 0.25f, AnimationWrapMode::ClampForever);
    }
    // Declaration order matters here: launcher is created in this engine's scene and player is
    // added to launcher, so neither can move above what it is made from.
    Engine engine;
    SceneObject& launcher = engine.activeScene().createObject("Launcher");
    ClipPlayer& player = launcher.addComponent<ClipPlayer>();
};

TEST_F(ClipPlayerTest, AClipPlaysForLengthOverSpeedOfScaledTime) {
    struct Case {
        const char* clip;
        float speed;
        float timeScale;
        int frames;  // first frame after which it no longer plays: ceil(length / |speed| / (dt × scale))
    };
    // For "ready" at 1.1 the clip lasts 0.5 / 1.1 = 0.4545 s, which is 9.09 frames, so it is over
    // after the 10th. At time scale 0.5 a frame moves "fire" by 0.025 s, hence 40 frames. A speed
    // of -1 takes as long as 1.
    const Case cases[] = {{"fire", 1.f, 1.f, 20},  {"fire", 2.f, 1.f, 10},   {"fire", 0.5f, 1.f, 40},
                          {"fire", -1.f, 1.f, 20}, {"ready", 1.1f, 1.f, 10}, {"fire", 1.f, 0.5f, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " at speed " << c.speed << ", time scale " << c.timeScale);
        engine.time().setTimeScale(c.timeScale);
        engine.frame(kDt);  // the scale applies from the next frame
        ASSERT_TRUE(player.setSpeed(c.clip, c.speed));
        EXPECT_FLOAT_EQ(player.speed(c.clip), c.speed);
        ASSERT_TRUE(player.play(c.clip));
        // Stops one frame short of the end, so that the checks before and after the next frame pin
        // the ending to a single frame.
        engine.runFrames(c.frames - 1, kDt);
        EXPECT_TRUE(player.isPlaying(c.clip));
        EXPECT_TRUE(player.isPlaying());
        const float length = player.clipLength(c.clip);
        // The fraction of the clip covered so far. For "fire" at speed 2 that is 9 × 0.05 × 2 / 1
        // = 0.9.
        const float moved = (c.frames - 1) * kDt * c.timeScale * std::fabs(c.speed) / length;
        // A negative speed starts at the end and runs down: "fire" at -1 stands at 1 - 0.95 = 0.05
        // after 19 frames.
        EXPECT_NEAR(player.normalizedTime(c.clip), c.speed > 0.f ? moved : 1.f - moved, 1e-4f);
        engine.frame(kDt);
        EXPECT_FALSE(player.isPlaying(c.clip));
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(player.clipTime(c.clip), 0.f) << "a finished clip is rewound";
        // Puts the clip back to speed 1, so that no case hands its speed on to the next or to the
        // time scale 0 check below.
        player.setSpeed(c.clip, 1.f);
    }

    engine.time().setTimeScale(0.f);
    player.play("fire");
    // At scale 1 these frames would be 5 s, far longer than the 1 s clip. Nothing is added to the
    // clip time, so it can be compared with exactly 0.
    engine.runFrames(100, kDt);
    EXPECT_TRUE(player.isPlaying("fire")) << "at time scale 0 a clip stands still";
    EXPECT_EQ(player.clipTime("fire"), 0.f);
}

TEST_F(ClipPlayerTest, LoopingAndClampedClipsPlayUntilStopped) {
    for (const char* clip : {"idle", "aim"}) {
        player.play(clip);
        // 200 frames are 10 s, ten lengths of "idle" and forty of "aim". The clip time is neither
        // wrapped nor clamped, and the wider tolerance leaves room for the rounding of 200 float
        // additions.
        engine.runFrames(200, kDt);
        EXPECT_TRUE(player.isPlaying(clip)) << clip;
        EXPECT_NEAR(player.clipTime(clip), 10.f, 1e-3f) << clip << ": counts on past its length";
        player.stop();
        EXPECT_FALSE(player.isPlaying()) << clip;
    }
}

// Reads the player during its own frame step, to show the answer does not depend on who runs first.
class ClipPlayerTestReader : public Behaviour {
public:
    // Has to be set before the first frame, because onFrame uses it without a null check.
    ClipPlayer* player = nullptr;
    std::vector<bool> seen;
    void onFrame() override { seen.push_back(player->isPlaying("ready")); }
};

// One reader is created before the player and one after it. Whether behaviours step in creation
// order or in reverse, one reader steps ahead of the player and the other behind it.
TEST(ClipPlayerOrder, EveryBehaviourOfAFrameSeesTheSameState) {
    Engine engine;
    auto& before = engine.activeScene().createObject("Before").addComponent<ClipPlayerTestReader>();
    auto& player = engine.activeScene().createObject("Player").addComponent<ClipPlayer>();
    auto& after = engine.activeScene().createObject("After").addComponent<ClipPlayerTestReader>();
    player.addClip("ready", 0.5f);
    before.player = after.player = &player;
    player.play("ready");
    engine.runFrames(12, kDt);
    EXPECT_EQ(before.seen, after.seen);
    // 0.5 / 0.05 = 10, so there are nine true entries. The 10th is already false: the end shows
    // within the frame in which it falls, not one frame later.
    const std::vector<bool> expected = {true, true, true, true, true, true, true, true, true, false, false, false};
    EXPECT_EQ(after.seen, expected) << "0.5 s at 0.05 s a frame: over in the 10th frame";
}

TEST_F(ClipPlayerTest, PlayingAnotherClipStopsTheFirstAndReplayingDoesNotRewind) {
    // play() without a name and defaultClipLength() both go by this name.
    player.defaultClip = "ready";
    EXPECT_FLOAT_EQ(player.defaultClipLength(), 0.5f);
    EXPECT_TRUE(player.play());
    EXPECT_TRUE(player.isPlaying("ready"));

    // No frame runs between this call and the check, so the switch has to take effect at once.
    player.play("reload");
    EXPECT_FALSE(player.isPlaying("ready"));
    // Brings "reload" to 0.5 s; a second play that rewound it would read 0 below.
    engine.runFrames(10, kDt);
    player.play("reload");
    EXPECT_NEAR(player.clipTime("reload"), 0.5f, 1e-4f) << "already playing: it goes on";
    EXPECT_FLOAT_EQ(player.weight("reload"), 1.f);

    // The position is a fraction of the length: 0.75 × 2 s = 1.5 s. The 0.5 s left takes 10
    // frames, so the clip still plays after 9.
    player.setNormalizedTime("reload", 0.75f);
    EXPECT_NEAR(player.clipTime("reload"), 1.5f, 1e-6f);
    engine.runFrames(9, kDt);
    EXPECT_TRUE(player.isPlaying("reload"));
    engine.frame(kDt);
    EXPECT_FALSE(player.isPlaying("reload"));

    player.play("idle");
    player.stop("idle");
    EXPECT_FALSE(player.isPlaying());
    player.play("idle");
    player.stop();
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(ClipPlayerTest, CrossFadeBlendsTheClipsAndStopsTheOldOneWhenFadedOut) {
    // A looping clip does not end by itself, so when "idle" stops later on, the fade must have
    // stopped it.
    player.play("idle");
    engine.runFrames(4, kDt);
    ASSERT_TRUE(player.crossFade("reload", 0.5f));
    // Five frames are 0.25 s, half of the 0.5 s fade, so both weights stand at 0.5.
    engine.runFrames(5, kDt);
    EXPECT_TRUE(player.isPlaying("idle")) << "still fading out";
    EXPECT_NEAR(player.weight("idle"), 0.5f, 1e-4f);
    EXPECT_NEAR(player.weight("reload"), 0.5f, 1e-4f);
    engine.runFrames(5, kDt);
    EXPECT_FALSE(player.isPlaying("idle"));
    EXPECT_FLOAT_EQ(player.weight("reload"), 1.f);
    EXPECT_NEAR(player.clipTime("reload"), 0.5f, 1e-4f) << "the faded-in clip started at the fade";

    player.crossFade("fire", 0.f);  // no fade: a plain play
    EXPECT_FALSE(player.isPlaying("reload"));
    EXPECT_FLOAT_EQ(player.weight("fire"), 1.f);
}

TEST_F(ClipPlayerTest, UnknownClipsAreLoggedOncePerNameAndChangeNothing) {
    log::Capture capture;
    // A known clip is under way, so that the failing calls can be seen to leave it alone.
    player.play("fire");
    EXPECT_FALSE(player.play("nope"));
    EXPECT_FALSE(player.isPlaying("nope"));
    EXPECT_EQ(player.clipLength("nope"), 0.f);
    EXPECT_FALSE(player.setSpeed("nope", 2.f));
    EXPECT_FALSE(player.crossFade("other", 0.3f));
    EXPECT_TRUE(player.isPlaying("fire"));
    // Four calls used "nope", among them the queries isPlaying and clipLength, yet there is one
    // message.
    EXPECT_EQ(capture.count("Launcher: ClipPlayer has no clip named \"nope\""), 1);
    EXPECT_EQ(capture.count("Launcher: ClipPlayer has no clip named \"other\""), 1);
    EXPECT_EQ(capture.errors(), 2);

    auto& empty = engine.activeScene().createObject("Bare").addComponent<ClipPlayer>();
    EXPECT_FALSE(empty.play());
    EXPECT_EQ(empty.defaultClipLength(), 0.f);
    EXPECT_EQ(capture.count("Bare: ClipPlayer has no clips"), 1);
}

TEST_F(ClipPlayerTest, ActivationPlaysTheDefaultClipAndDeactivationStopsIt) {
    SceneObject& melee = engine.activeScene().createObject("Melee");
    // The object is made inactive before the player is added, so nothing can start until the clips
    // and the default name are set.
    melee.setActive(false);
    auto& knife = melee.addComponent<ClipPlayer>();
    knife.addClip("stab", 0.8f);
    knife.addClip("idle", 1.f, AnimationWrapMode::Loop);
    knife.defaultClip = "stab";
    log::Capture capture;
    EXPECT_FALSE(knife.play("idle")) << "an inactive player does not play";
    EXPECT_EQ(capture.count("Melee: ClipPlayer is disabled or its object inactive"), 1);

    melee.setActive(true);
    EXPECT_TRUE(knife.isPlaying("stab"));
    // 0.25 s of a 0.8 s clip: it is still under way, so the deactivation must be what stops it.
    engine.runFrames(5, kDt);
    melee.setActive(false);
    EXPECT_FALSE(knife.isPlaying());
    melee.setActive(true);
    EXPECT_EQ(knife.clipTime("stab"), 0.f) << "starts again from the beginning";

    // Enabling the component counts as activation too; with this flag off it neither starts the
    // default clip nor resumes the one that was cut off.
    knife.playAutomatically = false;
    knife.setEnabled(false);
    knife.setEnabled(true);
    EXPECT_FALSE(knife.isPlaying());
}

// Receives animation events by name.
class AnimTestEventReceiver : public Behaviour {
public:
    std::vector<std::pair<std::string, float>> got;
    // Runs inside the delivery of "Hit", which lets a test call back into the player in the middle
    // of an event. May be empty.
    std::function<void()> onHit;
    void Hit(float v) {
        got.emplace_back("Hit", v);
        if (onHit) onHit();
    }
    void Ping() { got.emplace_back("Ping", 0.f); }
    // Events name their target by text, so the methods must be listed here under the names the
    // clips use.
    static void describe(TypeBuilder<AnimTestEventReceiver>& t) {
        t.method("Hit", &AnimTestEventReceiver::Hit).method("Ping", &AnimTestEventReceiver::Ping);
    }
};

TEST(ClipPlayerEvents, PassingAnEventSendsItsMessageOncePerPass) {
    registerAnimTypes(Registry::global());
    Registry::global().add<AnimTestEventReceiver>("AnimTestEventReceiver");
    Engine engine;
    SceneObject& o = engine.activeScene().createObject("Camera");
    auto& receiver = o.addComponent<AnimTestEventReceiver>();
    auto& player = o.addComponent<ClipPlayer>();
    AnimationEventInfo ping{0.f, "Ping"};
    AnimationEventInfo hit{0.25f, "Hit", AnimationEventArgument::Float, 2.5f};
    AnimationEventInfo atEnd{1.f, "Hit", AnimationEventArgument::Float, 9.f};
    // The events are listed out of time order on purpose of the check: 0.25, 0 and 1 must still
    // arrive by time, "Ping" first.
    player.clips.push_back({"swing", 1.f, 1.f, AnimationWrapMode::Once, {hit, ping, atEnd}});
    player.clips.push_back({"spin", 0.5f, 1.f, AnimationWrapMode::Loop, {hit}});
    player.clips.push_back({"lost", 1.f, 1.f, AnimationWrapMode::Once, {{0.1f, "Nobody"}}});

    using Got = std::vector<std::pair<std::string, float>>;
    player.play("swing");
    // The first step goes from 0 to 0.1, and an event at exactly 0 counts as passed.
    engine.frame(0.1f);
    EXPECT_EQ(receiver.got, (Got{{"Ping", 0.f}}));
    engine.runFrames(2, 0.1f);
    EXPECT_EQ(receiver.got, (Got{{"Ping", 0.f}, {"Hit", 2.5f}}));
    engine.runFrames(10, 0.1f);
    EXPECT_EQ(receiver.got, (Got{{"Ping", 0.f}, {"Hit", 2.5f}, {"Hit", 9.f}})) << "the end event fires as it stops";
    EXPECT_FALSE(player.isPlaying());

    receiver.got.clear();
    player.play("spin");
    // Over 2 s the event at 0.25 falls at 0.25, 0.75, 1.25 and 1.75 s. These lie well inside the
    // passes, so rounding at the wraps cannot change the count.
    engine.runFrames(20, 0.1f);  // four passes of 0.5 s
    EXPECT_EQ(receiver.got.size(), 4u);

    // A receiver that switches clips from inside an event does not disturb the pass that sent it.
    receiver.got.clear();
    receiver.onHit = [&] { player.play("swing"); };
    // "spin" passes 0.25 in the third frame and "swing" takes over there, too late to reach its
    // own "Hit" in these frames.
    engine.runFrames(3, 0.1f);
    EXPECT_TRUE(player.isPlaying("swing"));
    receiver.onHit = nullptr;

    log::Capture capture;
    player.play("lost");
    // The event sits at 0.1, right at the end of the first frame; the second takes the clip
    // clearly past it.
    engine.runFrames(2, 0.1f);
    EXPECT_EQ(capture.count("Camera: message Nobody has no receiver"), 1);
}

}  // namespace
