// The animator: the damped float against the critically damped spring, parameters in declaration order,
// unknown and mistyped names, triggers, states chosen by parameters with their events, and scene data.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/clip_player.h"
#include "engine/anim/register_anim_types.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_json.h"

using namespace engine;
using Type = AnimatorParameterType;

namespace {

// Gives each test a fresh engine with one animator on "Hero". The members are initialised in the
// order they are declared, so the engine must stay first: hero refers into its scene, and animator
// into hero.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        registerAnimTypes(Registry::global());
        // The values run name, type, bool default, float default, int default, so "ammo" has to
        // spell out false and 0 to reach its 7. Tests rely on this order and on these defaults.
        animator.declaredParameters = {{"grounded", Type::Bool, true},
                                       {"speed", Type::Float, false, 1.5f},
                                       {"jump", Type::Bool},
                                       {"ammo", Type::Int, false, 0.f, 7},
                                       {"fire", Type::Trigger}};
        // The list is assigned after the component was added, so the live parameters have to be
        // rebuilt from it. The scene data test does the same after filling the field.
        animator.resetParameters();
    }
    Engine engine;
    SceneObject& hero = engine.activeScene().createObject("Hero");
    Animator& animator = hero.addComponent<Animator>();
};

// Checks dampedStep twice: loosely against the exact spring over several distances and step sizes,
// then tightly against fixed numbers that pin down the approximation itself.
TEST(AnimatorDamping, StepsFollowTheCriticallyDampedSpring) {
    struct Case {
        float from, to, dampTime, dt;
        int steps;
    };
    // The smoothing replaces exp(−ω·Δt) by a close rational fit: it tracks the exact spring within 0.2 %.
    const Case cases[] = {{0.f, 10.f, 2.f, 0.1f, 40}, {5.f, -3.f, 0.5f, 0.02f, 60}, {1.f, 1.25f, 1.f, 0.05f, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " → " << c.to << ", damp " << c.dampTime << ", step " << c.dt);
        // The spring x'' = −ω²(x − to) − 2ωx' with ω = 2 ÷ dampTime, stepped exactly from (x, v).
        const double w = 2.0 / c.dampTime;
        // The reference runs in double, so the tolerances below measure the approximation and not
        // rounding in the reference.
        double x = c.from, v = 0.0;
        float value = c.from, velocity = 0.f;
        for (int i = 0; i < c.steps; ++i) {
            // k is the offset from the target. The new position is computed before v is
            // overwritten, because both formulas need the velocity from the start of the step.
            const double k = x - c.to, e = std::exp(-w * c.dt);
            const double nx = c.to + (k + (v + w * k) * c.dt) * e;
            v = (v - w * (v + w * k) * c.dt) * e;
            x = nx;
            // velocity is passed by reference and carries the motion from step to step; a caller
            // has to keep one per damped value.
            value = dampedStep(value, c.to, velocity, c.dampTime, c.dt);
            // Tolerances scale with the distance travelled: from 0 to 10 they are 0.02 for the
            // value and 0.05 for the velocity. The assert is fatal because a step that is off
            // would carry its error into the following ones.
            ASSERT_NEAR(value, x, 2e-3 * std::fabs(c.to - c.from)) << "step " << i;
            ASSERT_NEAR(velocity, v, 5e-3 * std::fabs(c.to - c.from)) << "step " << i;
        }
    }

    // The player's "speed" (damp time 2, fixed step 0.1) from 0 towards 10, step by step from the formula.
    struct Step {
        int after;
        float value, velocity;
    };
    // The first row by hand: ω is 1, the offset −10, and the fit gives 0.904949 where exp(−0.1) is
    // 0.904837. The value is 10 − 11 × 0.904949 ≈ 0.04556 and the velocity 10 × 0.1 × 0.904949.
    // The exact spring would give 0.0468, which the 2e-5 tolerance rejects.
    const Step steps[] = {{1, 0.0455642f, 0.904949f},
                          {2, 0.172814f, 1.637864f},
                          {5, 0.896444f, 3.034519f},
                          {20, 5.929942f, 2.713372f},
                          {40, 9.079702f, 0.736239f}};
    float value = 0.f, velocity = 0.f;
    int done = 0;
    for (const Step& s : steps) {
        // done is kept between rows, so after is a total: the row for 5 adds three steps to the
        // two already taken, and the whole table takes 40.
        for (; done < s.after; ++done) value = dampedStep(value, 10.f, velocity, 2.f, 0.1f);
        EXPECT_NEAR(value, s.value, 2e-5f) << "after " << s.after;
        EXPECT_NEAR(velocity, s.velocity, 2e-5f) << "after " << s.after;
    }
}

TEST(AnimatorDamping, EdgeCases) {
    // Starts away from zero so that the reset by a damp time of 0 can be seen. That case needs its
    // own path, since ω = 2 ÷ dampTime has no value there.
    float velocity = 3.f;
    EXPECT_EQ(dampedStep(2.f, 8.f, velocity, 0.f, 0.1f), 8.f) << "damp time 0: at once";
    EXPECT_EQ(velocity, 0.f);
    velocity = 1.f;
    EXPECT_EQ(dampedStep(2.f, 8.f, velocity, 1.f, 0.f), 2.f) << "no time, no change";
    EXPECT_EQ(velocity, 1.f);
    // Moving fast at a target just ahead: the step stops on the target instead of passing it.
    velocity = 50.f;
    // Without the stop, the formula would land near 14.5: 10 + (−0.01 + 49.99 × 0.1) × 0.905. The
    // velocity is cleared too, so the next step does not carry on past the target.
    EXPECT_EQ(dampedStep(9.99f, 10.f, velocity, 2.f, 0.1f), 10.f);
    EXPECT_EQ(velocity, 0.f);
}

TEST_F(AnimatorTest, DampedSetMovesTheParameterAndAPlainSetRestsIt) {
    float expected = 0.f, velocity = 0.f;
    // Replaces the default of 1.5, so the parameter and the local copy both start at 0 and at
    // rest.
    animator.setFloat("speed", 0.f);
    for (int i = 0; i < 5; ++i) {
        animator.setFloat("speed", 4.f, 2.f, 0.1f);
        // The copy keeps its own velocity, so the values match only if the animator also remembers
        // its velocity between calls. Starting from rest on each call would differ from the second
        // step on.
        expected = dampedStep(expected, 4.f, velocity, 2.f, 0.1f);
        EXPECT_FLOAT_EQ(animator.getFloat("speed"), expected);
    }
    EXPECT_GT(expected, 0.f);
    EXPECT_LT(expected, 4.f);
    // The five damped steps left a velocity behind. The plain set has to drop it as well as the
    // value, or the next damped step would go further than one from rest.
    animator.setFloat("speed", 0.f);
    animator.setFloat("speed", 4.f, 2.f, 0.1f);
    float rest = 0.f;
    // The assignment inside the call yields rest itself, which gives dampedStep the variable its
    // velocity reference needs.
    EXPECT_FLOAT_EQ(animator.getFloat("speed"), dampedStep(0.f, 4.f, rest = 0.f, 2.f, 0.1f)) << "starts from rest";
    animator.setFloat("speed", 6.f, 0.f, 0.1f);
    EXPECT_EQ(animator.getFloat("speed"), 6.f);
}

TEST_F(AnimatorTest, ParametersKeepDeclarationOrderAndStartAtTheirDefaults) {
    const auto& list = animator.parameters();
    ASSERT_EQ(list.size(), 5u);
    const char* names[] = {"grounded", "speed", "jump", "ammo", "fire"};
    const Type types[] = {Type::Bool, Type::Float, Type::Bool, Type::Int, Type::Trigger};
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].name, names[i]);
        EXPECT_EQ(list[i].type, types[i]);
    }
    EXPECT_TRUE(animator.getBool("grounded"));
    EXPECT_FLOAT_EQ(animator.getFloat("speed"), 1.5f);
    EXPECT_EQ(animator.getInteger("ammo"), 7);
    EXPECT_TRUE(animator.hasParameter("jump"));
    // Names are matched with their case, which the next test relies on when it uses "Jump" and
    // "Speed" as unknown names.
    EXPECT_FALSE(animator.hasParameter("Jump"));

    // What the human figures do: every parameter off, in list order.
    log::Capture capture;
    // Of the two bools, "grounded" starts on and is turned off, while "jump" is off already. The
    // capture then shows that none of these sets, nor the ones below, logs a line.
    for (const AnimatorParameter& p : animator.parameters())
        if (p.type == Type::Bool) animator.setBool(p.name, false);
    EXPECT_FALSE(animator.getBool("grounded"));
    animator.setInteger("ammo", 3);
    EXPECT_EQ(animator.getInteger("ammo"), 3);
    animator.addParameter("late", Type::Float);
    animator.setFloat("late", 2.f);
    EXPECT_FLOAT_EQ(animator.getFloat("late"), 2.f) << "a parameter added later is usable";
    EXPECT_EQ(capture.lines().size(), 0u);
}

TEST_F(AnimatorTest, UnknownAndMistypedNamesAreWarnedOncePerNameAndSetNothing) {
    log::Capture capture;
    // Three rounds of five bad calls must leave four lines. Reading and setting "Jump" share one
    // warning, since it is given per name and not per call.
    for (int i = 0; i < 3; ++i) {
        animator.setBool("Jump", true);
        EXPECT_FALSE(animator.getBool("Jump"));
        animator.setFloat("Speed", 1.f, 0.5f, 0.1f);
        animator.setFloat("grounded", 1.f);
        animator.setInteger("speed", 2);
    }
    // The near misses must not have leaked into the real parameters: "Jump" into "jump", or a
    // float into the bool "grounded".
    EXPECT_FALSE(animator.getBool("jump"));
    EXPECT_TRUE(animator.getBool("grounded"));
    EXPECT_FLOAT_EQ(animator.getFloat("speed"), 1.5f);
    EXPECT_EQ(capture.count("Hero: Animator has no parameter \"Jump\""), 1);
    EXPECT_EQ(capture.count("Hero: Animator has no parameter \"Speed\""), 1);
    EXPECT_EQ(capture.count("Hero: Animator parameter \"grounded\" is a bool parameter"), 1);
    EXPECT_EQ(capture.count("Hero: Animator parameter \"speed\" is a float parameter"), 1);
    EXPECT_EQ(capture.lines().size(), 4u);
    EXPECT_EQ(capture.errors(), 0) << "warnings, not errors";

    // NaN is refused and the old value stays. It is logged as an error, unlike the name mistakes
    // above, which are warnings.
    animator.setFloat("speed", std::nanf(""));
    EXPECT_FLOAT_EQ(animator.getFloat("speed"), 1.5f);
    EXPECT_EQ(capture.errors(), 1);
}

// Receives the state events.
class AnimatorTestReceiver : public Behaviour {
public:
    int pings = 0;
    void Ping() { ++pings; }
    // State events name their method as text, so Ping has to be described here and the type
    // registered before the event can reach it.
    static void describe(TypeBuilder<AnimatorTestReceiver>& t) { t.method("Ping", &AnimatorTestReceiver::Ping); }
};

TEST_F(AnimatorTest, StatesFollowTheirParametersAndSendTheirEvents) {
    Registry::global().add<AnimatorTestReceiver>("AnimatorTestReceiver");
    auto& receiver = hero.addComponent<AnimatorTestReceiver>();
    // The first state in the list whose parameter is on wins; the one without a parameter is the default.
    animator.states = {{"Idle", "", 1.f, 1.f, true},
                       {"Shoot", "fire", 0.5f, 1.f, false, {{0.25f, "Ping"}}},
                       {"Jump", "jump", 1.f, 1.f, true}};
    engine.frame(0.1f);
    EXPECT_EQ(animator.currentState(), "Idle");
    animator.setBool("jump", true);
    engine.frame(0.1f);
    EXPECT_EQ(animator.currentState(), "Jump");
    animator.setTrigger("fire");
    engine.frame(0.1f);
    EXPECT_EQ(animator.currentState(), "Shoot");
    EXPECT_FALSE(animator.getBool("fire")) << "entering the state used the trigger up";
    // Three more steps of 0.1 s pass the event at 0.25 s but not the length of 0.5 s, so there is
    // one ping and the state holds. The two steps after that reach the end, and "jump", still on,
    // takes over.
    engine.runFrames(3, 0.1f);
    EXPECT_EQ(animator.currentState(), "Shoot") << "a triggered state plays to its end";
    EXPECT_EQ(receiver.pings, 1);
    engine.runFrames(2, 0.1f);
    EXPECT_EQ(animator.currentState(), "Jump");

    animator.setEnabled(false);
    const float held = animator.stateTime();
    engine.runFrames(5, 0.1f);
    EXPECT_EQ(animator.stateTime(), held) << "a disabled animator stands still";
    // The parameter changes at once, but the state is chosen during a frame, so "Idle" shows up
    // after the animator is enabled and one more frame has run.
    animator.setBool("jump", false);
    EXPECT_FALSE(animator.getBool("jump")) << "but its parameters can still be set";
    animator.setEnabled(true);
    engine.frame(0.1f);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST(AnimRegistration, TypesRecordsAndEnumsReadFromSceneData) {
    registerAnimTypes(Registry::global());
    registerAnimTypes(Registry::global());  // idempotent
    Registry& r = Registry::global();
    for (const char* name :
         {"ClipPlayer", "Animator", "AnimationClipInfo", "AnimatorParameter", "AnimatorState", "AnimationEventInfo"})
        EXPECT_NE(r.find(name), nullptr) << name;
    const TypeInfo* clipPlayer = r.find("ClipPlayer");
    for (const char* f : {"clips", "defaultClip", "playAutomatically"}) EXPECT_NE(clipPlayer->field(f), nullptr) << f;
    for (const char* m : {"play", "playClip", "stop", "stopClip", "crossFade"})
        EXPECT_NE(clipPlayer->method(m), nullptr) << m;
    // An exact count, so fields doubled by the second registration would fail here. Adding a field
    // to ClipPlayer means raising it.
    EXPECT_EQ(clipPlayer->fields.size(), 3u);

    Engine engine;
    auto& animator = engine.activeScene().createObject("Chase").addComponent<Animator>();
    const TypeInfo* type = r.find("Animator");
    const Json data = Json::parse(R"([{"name": "grounded", "type": "Bool", "defaultBool": true},
                                      {"name": "speed", "type": "Float", "defaultFloat": 0.5}])");
    ReadContext ctx;
    const FieldInfo* field = type->field("parameters");
    ASSERT_NE(field, nullptr);
    // Writes through the registry's field description instead of the C++ member. The streamed
    // message is evaluated on failure alone, so front() is not called on an empty list when the
    // read succeeds.
    ASSERT_TRUE(fieldFromJson(*field->ops, field->access(type->self(&animator)), data, ctx)) << ctx.errors.front();
    animator.resetParameters();
    ASSERT_EQ(animator.parameters().size(), 2u);
    EXPECT_EQ(animator.parameters()[1].type, Type::Float);
    EXPECT_TRUE(animator.getBool("grounded"));
    EXPECT_FLOAT_EQ(animator.getFloat("speed"), 0.5f);

    auto& player = engine.activeScene().createObject("Gun").addComponent<ClipPlayer>();
    const TypeInfo* pt = r.find("ClipPlayer");
    const Json clips = Json::parse(R"([{"name": "fire", "length": 0.8, "wrapMode": "Loop", "events":
                                       [{"time": 0.1, "method": "Ping", "argument": "Int", "intValue": 3}]}])");
    const FieldInfo* clipsField = pt->field("clips");
    ASSERT_TRUE(fieldFromJson(*clipsField->ops, clipsField->access(pt->self(&player)), clips, ctx));
    ASSERT_EQ(player.clips.size(), 1u);
    EXPECT_EQ(player.clips[0].wrapMode, AnimationWrapMode::Loop);
    // "argument": "Int" makes value() return intValue. std::get throws if the variant holds
    // another type, so the kind is checked along with the 3.
    EXPECT_EQ(std::get<int32_t>(player.clips[0].events[0].value()), 3);
    // Calls the method by its registered name with a string argument; the clip must count as
    // playing at once, before any frame has run.
    EXPECT_TRUE(player.call("playClip", std::string("fire")));
    EXPECT_TRUE(player.isPlaying("fire"));
}

}  // namespace
