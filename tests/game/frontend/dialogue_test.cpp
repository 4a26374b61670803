// The typewriter dialogue and the cut-scene's skip button.
#include <optional>
#include <ostream>

#include "frontend_test_support.h"
#include "game/frontend/AnimatedDailog.h"
#include "game/frontend/SkipCutscene.h"

namespace {

using fetest::FrontendTest;
using game::AnimatedDailog;

// Steps a typewriter dialogue in 5 ms frames and checks the text, line and character index it
// passes through, and the pace. dialogue() builds and activates the component and has to come
// first, since now() and nextStep() read through the pointer it sets. nextStep() then runs frames
// until that state changes and records the time between changes. After a typing step the character
// index is one more than the number of units shown, so a finished line of three stands at 4. The
// closing tests cover the UTF-16 helpers and the skip button.
constexpr float kDt = 0.005f;
const std::string kRocket = "\xF0\x9F\x9A\x80";  // U+1F680: two UTF-16 units
const std::string kHalf = "\xEF\xBF\xBD";        // U+FFFD, drawn for a lone first half

// What the box shows and where the typing stands.
struct State {
    std::string text;
    int32_t line = 0;
    int32_t character = 0;
    bool operator==(const State&) const = default;
};

std::ostream& operator<<(std::ostream& out, const State& s) {
    return out << "{\"" << s.text << "\", line " << s.line << ", character " << s.character << "}";
}

class DialogueTest : public FrontendTest {
protected:
    AnimatedDailog& dialogue(std::vector<std::string> lines) {
        engine::SceneObject& holder = screenHolder("Dialogue");
        auto& d = holder.addComponent<AnimatedDailog>();
        d.textArea = &label("Box", "before");
        d.Strings = std::move(lines);
        holder.setActive(true);
        dialog = &d;
        // The first interval is measured from the activation, not from the start of the engine's
        // clock.
        lastChange = engine.time().time();
        return d;
    }
    State now() const { return {dialog->textArea->text, dialog->StringIndex, dialog->characterIndex}; }
    /// Runs frames until the state changes (within LIMIT seconds); the new state, or nothing.
    std::optional<State> nextStep(double limit = 1.0) {
        const State before = now();
        const double end = engine.time().time() + limit;
        while (engine.time().time() < end) {
            engine.frame(kDt);
            if (now() != before) {
                // A call that times out leaves both values alone, so the next interval includes
                // the quiet time. Tests that check the pace after a pause therefore look at the
                // second step, not the first.
                interval = engine.time().time() - lastChange;
                lastChange = engine.time().time();
                return now();
            }
        }
        return std::nullopt;
    }
    /// The typing steps until nothing changes for a second.
    std::vector<State> steps() {
        std::vector<State> out;
        while (auto s = nextStep()) out.push_back(*s);
        return out;
    }
    AnimatedDailog* dialog = nullptr;
    double lastChange = 0.0;
    double interval = 0.0;  // seconds between the last two changes
};

TEST_F(DialogueTest, TypesTwoLinesAndClearsBetweenThem) {
    AnimatedDailog& d = dialogue({"abc", "de"});
    // Each step adds one character; line 1 loses its last character to the clear, line 2 keeps all of it.
    const std::pair<State, double> expected[] = {{{"", 0, 1}, 0.1},   {{"a", 0, 2}, 0.1},   {{"", 1, 0}, 0.1},
                                                 {{"", 1, 1}, 0.045}, {{"d", 1, 2}, 0.045}, {{"de", 1, 3}, 0.045}};
    for (auto& [state, seconds] : expected) {
        std::optional<State> step = nextStep();
        ASSERT_TRUE(step) << "expected " << state;
        EXPECT_EQ(*step, state);
        // The tolerance is 7.5 ms, a frame and a half, while the two paces lie 55 ms apart and
        // cannot be confused.
        EXPECT_NEAR(interval, seconds, 1.5 * kDt) << state;
    }
    EXPECT_EQ(nextStep(), std::nullopt);
    EXPECT_FLOAT_EQ(d.speed, 0.045f);
}

TEST_F(DialogueTest, SkipCompletesTheLineThenMovesOn) {
    AnimatedDailog& d = dialogue({"abc", "de"});
    ASSERT_EQ(nextStep(), (State{"", 0, 1}));
    ASSERT_EQ(nextStep(), (State{"a", 0, 2}));
    d.TextComplete();
    // The press only moves the index to the line's length, 3; the text follows at the next typing
    // step.
    EXPECT_EQ(d.characterIndex, 3);
    EXPECT_EQ(nextStep(), (State{"abc", 0, 4}));  // shown in full, and not cleared
    EXPECT_EQ(nextStep(), std::nullopt);

    d.TextComplete();
    // A press on a completed line goes to the next one but leaves the old text up until the first
    // step there shows zero characters.
    EXPECT_EQ(now(), (State{"abc", 1, 0}));
    EXPECT_EQ(nextStep(), (State{"", 1, 1}));
    EXPECT_EQ(nextStep(), (State{"d", 1, 2}));
    EXPECT_NEAR(interval, 0.1, 1.5 * kDt);  // a press never changes the pace
    EXPECT_FLOAT_EQ(d.speed, 0.1f);
}

TEST_F(DialogueTest, APressOnTheCompletedLastLineChangesNothing) {
    AnimatedDailog& d = dialogue({"abc", "de"});
    steps();
    const State done = now();
    ASSERT_EQ(done, (State{"de", 1, 3}));
    d.TextComplete();
    EXPECT_EQ(now(), done);
    EXPECT_EQ(nextStep(), std::nullopt);
}

TEST_F(DialogueTest, ASingleLineIsTypedInFullAndStays) {
    AnimatedDailog& d = dialogue({"hey"});
    EXPECT_EQ(steps(), (std::vector<State>{{"", 0, 1}, {"h", 0, 2}, {"he", 0, 3}, {"hey", 0, 4}}));
    EXPECT_FLOAT_EQ(d.speed, 0.1f);
}

TEST_F(DialogueTest, ACharacterOutsideTheBasicPlaneTakesTwoSteps) {
    AnimatedDailog& d = dialogue({"a" + kRocket});
    // The string has three units, one for the letter and two for the rocket. A prefix of two units
    // cuts the pair, so the replacement character stands in for one step.
    EXPECT_EQ(steps(), (std::vector<State>{{"", 0, 1}, {"a", 0, 2}, {"a" + kHalf, 0, 3}, {"a" + kRocket, 0, 4}}));
    d.TextComplete();
    EXPECT_EQ(d.characterIndex, 4);
}

TEST_F(DialogueTest, SkipCountsUtf16Units) {
    AnimatedDailog& d = dialogue({kRocket + "b", "c"});
    ASSERT_EQ(nextStep(), (State{"", 0, 1}));
    d.TextComplete();
    // Two units for the rocket and one for the letter; a count of bytes would give 5.
    EXPECT_EQ(d.characterIndex, 3);
    EXPECT_EQ(nextStep(), (State{kRocket + "b", 0, 4}));
}

TEST_F(DialogueTest, ReactivationRestartsTheCurrentLine) {
    AnimatedDailog& d = dialogue({"abc", "de"});
    while (now() != State{"d", 1, 2}) ASSERT_TRUE(nextStep());
    d.object().setActive(false);
    EXPECT_EQ(nextStep(), std::nullopt);  // the routine stopped with its object
    d.object().setActive(true);
    // Activation resets the character index but neither the line nor the text, so the old "d"
    // stays until the first step.
    EXPECT_EQ(now(), (State{"d", 1, 0}));
    EXPECT_EQ(nextStep(), (State{"", 1, 1}));
    EXPECT_EQ(nextStep(), (State{"d", 1, 2}));
    EXPECT_EQ(nextStep(), (State{"de", 1, 3}));
}

TEST_F(DialogueTest, NoLinesIsLoggedOnceAndTypesNothing) {
    AnimatedDailog& d = dialogue({});
    EXPECT_EQ(nextStep(), std::nullopt);
    EXPECT_EQ(d.textArea->text, "before");
    EXPECT_EQ(log.count("Strings[0]"), 1);
    d.TextComplete();
    EXPECT_EQ(d.textArea->text, "before");
    EXPECT_EQ(log.count("Strings[0]"), 1) << "a behaviour reports each fault of its scene data once";
}

TEST(Utf16, LengthsAndPrefixesCountCodeUnits) {
    const std::string& rocket = kRocket;
    const std::pair<std::string, int64_t> lengths[] = {
        {"", 0}, {"abc", 3}, {"\xC3\xA9", 1}, {"\xE2\x82\xAC", 1}, {rocket, 2}, {"a" + rocket + "b", 4}, {"\xFF", 1}};
    for (auto& [text, units] : lengths) EXPECT_EQ(game::utf16Length(text), units) << text;

    EXPECT_EQ(game::utf16Prefix("a" + rocket + "b", 0), "");
    EXPECT_EQ(game::utf16Prefix("a" + rocket + "b", 2), "a\xEF\xBF\xBD");
    EXPECT_EQ(game::utf16Prefix("a" + rocket + "b", 3), "a" + rocket);
    // A length beyond the end gives the whole string, here 9 against 4 units. In the next check a
    // byte that is not valid UTF-8 counts as one unit and comes out as U+FFFD.
    EXPECT_EQ(game::utf16Prefix("a" + rocket + "b", 9), "a" + rocket + "b");
    EXPECT_EQ(game::utf16Prefix("x\xFFy", 2), "x\xEF\xBF\xBD");
}

TEST_F(FrontendTest, SkipCutsceneAsksForGamePlayWhichNoSceneBears) {
    // GamePlay is not in this list, so the request ends in one log entry and the unnamed starting
    // scene stays active.
    buildList({"Consent", "MainMenu"});
    auto& skip = object("Skip").addComponent<game::SkipCutscene>();
    skip.Skip();
    frames(1);
    EXPECT_EQ(log.count("scene GamePlay is unknown"), 1);
    EXPECT_EQ(engine.activeScene().name(), "");
}

}  // namespace
