/*
 * Puts a figure into each of its states and reads back which animator bools are on. The fixture's
 * figure() builds a soldier and keeps its animator, and on() turns the bools into one comparable
 * string. The later tests follow the delayed changes: a scare returns after 7 s to the state
 * remembered when it began, and other changes made meanwhile are overwritten by that return.
 * Death() alone touches the animator but not the state.
 */
#include "engine/anim/animator.h"
#include "game/targets/TargetAi.h"
#include "targets_test_support.h"

namespace {

using game::TargetAi;
using State = TargetAi::State;

// The order matters: on() lists names in this order, and figure() declares a parameter for each
// one.
const char* const kBools[] = {"Sit",      "Idle", "Walk",    "Run",    "Waiting",  "Stand",   "WarmFire",
                              "Sleeping", "Lean", "SitIdle", "Scared", "HeadShot", "BodyShot"};

class TargetAiTest : public targets_test::TargetsTest {
protected:
    // A figure whose animator declares every bool of the states, plus a float that no state touches.
    TargetAi& figure(State start, bool headshot = false) {
        engine::SceneObject& o = make("Soldier");
        o.setActive(false);
        animator = &o.addComponent<engine::Animator>();
        // The bools must exist before the object is activated, because the figure enters its
        // starting state on its own.
        for (const char* name : kBools) animator->addParameter(name, engine::AnimatorParameterType::Bool);
        animator->addParameter("speed", engine::AnimatorParameterType::Float);
        TargetAi& ai = o.addComponent<TargetAi>();
        ai.state = start;
        ai.headshot = headshot;
        o.setActive(true);
        frames(1);
        return ai;
    }
    // The bools that are on, in declaration order.
    std::string on() const {
        std::string out;
        for (const char* name : kBools)
            if (animator->getBool(name)) out += out.empty() ? name : std::string(",") + name;
        return out;
    }

    // Points at the animator of the latest figure and is null before the first. It is only valid
    // while that figure exists, so a test that destroys one must build another before calling
    // on().
    engine::Animator* animator = nullptr;
};

TEST_F(TargetAiTest, EachStateSwitchesOnExactlyItsOwnBool) {
    struct Case {
        State state;
        bool headshot;
        const char* on;
    };
    const Case cases[] = {
        {State::SIT, false, "Sit"},           {State::IDLE, false, "Idle"},    {State::WALK, false, "Walk"},
        {State::RUN, false, "Run"},           {State::WAIT, false, "Waiting"}, {State::DEATH, true, "HeadShot"},
        {State::DEATH, false, "BodyShot"},    {State::STAND, false, "Stand"},  {State::WARM, false, "WarmFire"},
        {State::SLEEPING, false, "Sleeping"}, {State::LEAN, false, "Lean"},    {State::SITIDLE, false, "SitIdle"},
        {State::SCARE, false, "Scared"},
    };
    // The 13 cases cover the 13 bools once each. DEATH appears twice, because headshot chooses
    // between HeadShot and BodyShot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        TargetAi& ai = figure(c.state, c.headshot);
        animator->setFloat("speed", 3.f);
        // Every entry starts from whatever the last one left on.
        for (const char* name : kBools) animator->setBool(name, true);
        // All bools are on at this point, so the call has to switch off twelve of them and not
        // just the one of the previous state.
        ai.StateChange();
        EXPECT_EQ(on(), c.on);
        EXPECT_EQ(ai.state, c.state) << "death keeps the state it was entered with";
        EXPECT_EQ(animator->getFloat("speed"), 3.f) << "only bools are switched off";
        engine.destroy(ai.object());
        frames(1);
    }
}

TEST_F(TargetAiTest, AValueOutsideTheStatesDoesNothing) {
    TargetAi& ai = figure(State::RUN);
    // There are twelve states and 12 lies just past them. The animator must keep what RUN set.
    ai.state = static_cast<State>(12);
    ai.StateChange();
    EXPECT_EQ(on(), "Run");
}

// Each scare starts its own 7 s return. They begin at 0 s and 3 s, so the returns come at 7 s and
// 10 s, and both lead to SIT because a scare during a scare does not replace the remembered state.
TEST_F(TargetAiTest, TwoScaresThreeSecondsApartReturnToTheStateBeforeTheFirstTwice) {
    TargetAi& ai = figure(State::SIT);
    ai.Scared();
    seconds(3.f);
    ai.Scared();
    EXPECT_EQ(ai.rememberedState(), State::SIT) << "the second scare keeps what the first remembered";
    seconds(3.9f);
    EXPECT_EQ(ai.state, State::SCARE);
    EXPECT_EQ(on(), "Scared");
    seconds(0.2f);  // 7 s after the first scare
    EXPECT_EQ(ai.state, State::SIT);
    EXPECT_EQ(on(), "Sit");
    // Called at about 7.1 s, between the two returns, so the second one visibly takes the figure
    // out of RUN again.
    ai.Run();
    seconds(2.9f);  // 7 s after the second scare: its return re-enters the remembered state too
    EXPECT_EQ(ai.state, State::SIT);
    EXPECT_EQ(on(), "Sit");
}

TEST_F(TargetAiTest, ADelayedWalkDuringAScareWalksUntilTheScareEnds) {
    TargetAi& ai = figure(State::IDLE);
    ai.Scared();
    // The walk is due at 2 s, inside the scare. It changes the state but neither cancels the
    // return at 7 s nor alters what was remembered.
    ai.setaninew(2.f);
    seconds(1.9f);
    EXPECT_EQ(ai.state, State::SCARE);
    seconds(0.2f);
    EXPECT_EQ(ai.state, State::WALK);
    EXPECT_EQ(on(), "Walk");
    seconds(5.f);  // the pending return puts back what was remembered before the scare
    EXPECT_EQ(ai.state, State::IDLE);
    EXPECT_EQ(on(), "Idle");
}

TEST_F(TargetAiTest, DeathShowsItsAnimationWithoutChangingTheStateAndAScareComesBackToIt) {
    TargetAi& walking = figure(State::WALK);
    walking.Death();
    EXPECT_EQ(walking.state, State::WALK);
    EXPECT_EQ(on(), "BodyShot");
    // Death() left the state at WALK, so that is what the scare remembers, although the animator
    // was showing BodyShot.
    walking.Scared();
    EXPECT_EQ(walking.rememberedState(), State::WALK);
    engine.destroy(walking.object());
    frames(1);

    TargetAi& dead = figure(State::DEATH, true);
    EXPECT_EQ(on(), "HeadShot");
    dead.Scared();
    // Just past the 7 s return. The figure goes back into DEATH, and its headshot flag again
    // selects HeadShot.
    seconds(7.1f);
    EXPECT_EQ(dead.state, State::DEATH);
    EXPECT_EQ(on(), "HeadShot");
}

}  // namespace
