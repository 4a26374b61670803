// The touch-controls layer: what behaviours read in a frame after writers set buttons, keys and axes.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace {

using namespace engine;

// Checks that writes to Input stay pending until the next engine frame, which turns them into one
// reading that holds for the whole frame. A probe behaviour writes down what it reads in each
// onFrame, and the tests compare that record with the expected sequence of frames. Other tests
// read Input directly after a frame to cover axes, unknown names and the release of everything at
// once. The last two cover the layer's lifetime as an engine service and the names of keys.
constexpr float kDt = 1.f / 60.f;

// What a behaviour saw of one button and one key in each frame's onFrame, as "HPR" with '-' for false.
class InputTestProbe : public Behaviour {
public:
    std::string button = "Fire1";
    Key key = Key::Escape;
    std::vector<std::string> buttonSeen, keySeen;
    // It gets the live Input, so a test can write in the middle of a frame. This probe's own entry
    // for that frame is already stored by then.
    std::function<void(Input&)> frameAction;  // runs after the reading

    void onFrame() override {
        Input* in = engine().service<Input>();
        // Without the service nothing is recorded, so such a frame shows up as a missing entry and
        // not as "---".
        if (!in) return;
        buttonSeen.push_back(code(in->buttonHeld(button), in->buttonPressed(button), in->buttonReleased(button)));
        keySeen.push_back(code(in->keyHeld(key), in->keyPressed(key), in->keyReleased(key)));
        if (frameAction) frameAction(*in);
    }

private:
    // The braces build a string of exactly three characters: held and pressed but not released
    // gives "HP-".
    static std::string code(bool h, bool p, bool r) { return {h ? 'H' : '-', p ? 'P' : '-', r ? 'R' : '-'}; }
};

class InputTest : public ::testing::Test {
protected:
    // The order of these members matters: input and probe are both made from engine, and input has
    // to be destroyed while the engine still exists.
    Engine engine;
    Input input{engine};
    InputTestProbe& probe = engine.activeScene().createObject("Probe").addComponent<InputTestProbe>();
};

// One entry in frames is one engine frame: the writer runs first, then the frame, and the string
// is what the probe must have seen in it.
struct SwitchCase {
    const char* name;
    // What the writer does before each frame; the frame's expected reading.
    std::vector<std::pair<std::function<void(Input&)>, const char*>> frames;
};

TEST_F(InputTest, ButtonPressesAreLatchedPerFrame) {
    auto down = [](Input& in) { in.setButton("Fire1", true); };
    auto up = [](Input& in) { in.setButton("Fire1", false); };
    auto nothing = [](Input&) {};
    const std::vector<SwitchCase> cases = {
        {"press, hold, release", {{down, "HP-"}, {nothing, "H--"}, {nothing, "H--"}, {up, "--R"}, {nothing, "---"}}},
        {"down and up between two frames",
         {{[&](Input& in) {
               // Both writes come before the same frame, yet the press is not lost: the frame
               // reads "HP-" and the release moves to the next one.
               down(in);
               up(in);
           },
           "HP-"},
          {nothing, "--R"},
          {nothing, "---"}}},
        {"tap", {{[](Input& in) { in.tap("Fire1"); }, "HP-"}, {nothing, "--R"}, {nothing, "---"}}},
        {"writing down again while held", {{down, "HP-"}, {down, "H--"}, {up, "--R"}}},
        {"up and down again between frames",
         {{down, "HP-"},
          {[&](Input& in) {
               // The button was held, so letting go and pressing again reads as a fresh press. The
               // release in between is not reported.
               up(in);
               down(in);
           },
           "HP-"},
          {nothing, "H--"}}},
        {"letting go of a button never pressed", {{up, "---"}, {nothing, "---"}}},
    };
    for (const SwitchCase& c : cases) {
        // Each case gets its own engine, input and probe, so a button left down by one case cannot
        // leak into the next.
        Engine e;
        Input in(e);
        auto& p = e.activeScene().createObject("Probe").addComponent<InputTestProbe>();
        std::vector<std::string> expected;
        for (auto& [write, seen] : c.frames) {
            write(in);
            e.frame(kDt);
            expected.push_back(seen);
        }
        // The whole sequence is compared at once, so a frame the probe missed fails the case as
        // well.
        EXPECT_EQ(p.buttonSeen, expected) << c.name;
    }
}

TEST_F(InputTest, KeysLatchLikeButtons) {
    input.pressKey(Key::Escape);
    engine.frame(kDt);
    // The key was only tapped, so without this write the second frame would read as its release.
    // Setting it down first makes that frame a second "HP-".
    input.setKey(Key::Escape, true);
    engine.frame(kDt);
    engine.frame(kDt);
    input.setKey(Key::Escape, false);
    engine.frame(kDt);
    EXPECT_EQ(probe.keySeen, (std::vector<std::string>{"HP-", "HP-", "H--", "--R"}));
    EXPECT_FALSE(input.keyHeld(Key::Delete));
}

TEST_F(InputTest, AWriteFromInsideAFrameIsSeenFromTheNextFrameByEveryone) {
    // The writer runs before a second reader in the same frame: neither may see the press until the next frame.
    auto& later = engine.activeScene().createObject("Later").addComponent<InputTestProbe>();
    // The counter n lives in the lambda, hence mutable. It limits the tap to the first frame.
    probe.frameAction = [n = 0](Input& in) mutable {
        if (n++ == 0) in.tap("Fire1");
    };
    engine.runFrames(3, kDt);
    // The tap happens during frame one, so both probes read it as a press in frame two and as a
    // release in frame three.
    const std::vector<std::string> expected{"---", "HP-", "--R"};
    EXPECT_EQ(probe.buttonSeen, expected);
    EXPECT_EQ(later.buttonSeen, expected);
}

TEST_F(InputTest, UnknownNamesReadAsNeutral) {
    // A real button and a real axis are set first, so the neutral answers below come from the
    // lookup by name and not from an idle layer.
    input.setButton("Fire1", true);
    input.setAxis("Horizontal", 0.5f);
    engine.frame(kDt);
    EXPECT_FALSE(input.buttonHeld("NoSuchButton"));
    EXPECT_FALSE(input.buttonPressed("NoSuchButton"));
    EXPECT_FALSE(input.buttonReleased("NoSuchButton"));
    EXPECT_EQ(input.axis("NoSuchAxis"), 0.f);
    EXPECT_EQ(input.axis("Fire1"), 0.f) << "a button is not an axis of the same name";
    EXPECT_FALSE(input.buttonHeld("Horizontal"));
}

TEST_F(InputTest, AxesKeepTheirLevelWithinRangeAndLookDeltasLastOneFrame) {
    input.setAxis("Horizontal", -0.25f);
    // 3 is outside the range and is latched as 1.
    input.setAxis("Vertical", 3.f);
    input.addAxisDelta("Mouse X", 4.f);
    input.addAxisDelta("Mouse X", 3.5f);
    EXPECT_EQ(input.axis("Horizontal"), 0.f) << "not latched yet";
    engine.frame(kDt);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), -0.25f);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 1.f);
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 7.5f) << "deltas add up and are not limited";
    // Nothing was written since the last frame: the level of an axis stays, while a delta falls
    // back to 0.
    engine.frame(kDt);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), -0.25f);
    EXPECT_EQ(input.axis("Mouse X"), 0.f);

    log::Capture capture;
    // A value that is not a number is refused: the axis keeps its last level, and one message
    // naming it is logged.
    input.setAxis("Horizontal", std::nanf(""));
    engine.frame(kDt);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), -0.25f);
    EXPECT_EQ(capture.count("axis Horizontal"), 1);
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    input.setButton("Aim", true);
    input.setKey(Key::Delete, true);
    input.setAxis("Vertical", 1.f);
    engine.frame(kDt);
    // The letting go is latched like any other write, so it shows after the next frame, with
    // release edges for the held button and key.
    input.releaseAll();
    engine.frame(kDt);
    EXPECT_FALSE(input.buttonHeld("Aim"));
    EXPECT_TRUE(input.buttonReleased("Aim"));
    EXPECT_TRUE(input.keyReleased(Key::Delete));
    EXPECT_EQ(input.axis("Vertical"), 0.f);
}

TEST(InputService, IsProvidedWhileItLivesAndWithdrawnAfter) {
    Engine engine;
    {
        // The inner scope ends the Input before the engine. If it stayed registered, the frame
        // below would step a destroyed object.
        Input input(engine);
        EXPECT_EQ(engine.service<Input>(), &input);
    }
    EXPECT_EQ(engine.service<Input>(), nullptr);
    engine.frame(kDt);  // the withdrawn layer is no longer stepped
}

TEST(InputKeys, NamesRoundTrip) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        auto k = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(k)), k);
    }
    // An unknown name gives an empty result, which stays distinct from the key whose value is 0.
    EXPECT_FALSE(keyFromName("NoSuchKey"));
}

}  // namespace
