// Messages by method name: to one object, up through its parents, down through its children.
#include <gtest/gtest.h>

#include "scene_test_support.h"

using namespace engine;

namespace {

// Checks that a message sent by method name reaches the expected objects in order, with its
// argument converted, and that a miss is reported as the caller asked. The ear behaviour writes a
// line per call into this static list, so a test compares the list, the returned bool and the
// captured log errors. The list outlives a single test: the fixture clears it once its small tree
// is built, and tests clear it again between cases.
std::vector<std::string>& heard() {
    static std::vector<std::string> lines;
    return lines;
}

// Notes "object:method(argument)" for every message it receives.
class SceneTestMessageEar : public Behaviour {
public:
    void Hit() { note("Hit", ""); }
    // The cast drops the fraction, so 12.f is noted as "12" rather than "12.000000".
    void Damage(float amount) { note("Damage", std::to_string(static_cast<int>(amount))); }
    void Score(int32_t points) { note("Score", std::to_string(points)); }
    void Alarm(bool on) { note("Alarm", on ? "on" : "off"); }
    void Say(std::string text) { note("Say", text); }
    void Give(int32_t who, float amount) {
        note("Give", std::to_string(who) + "," + std::to_string(static_cast<int>(amount)));
    }
    static void describe(TypeBuilder<SceneTestMessageEar>& t) {
        t.method("Hit", &SceneTestMessageEar::Hit)
            .method("Damage", &SceneTestMessageEar::Damage)
            .method("Score", &SceneTestMessageEar::Score)
            .method("Alarm", &SceneTestMessageEar::Alarm)
            .method("Say", &SceneTestMessageEar::Say)
            .method("Give", &SceneTestMessageEar::Give);
    }

private:
    void note(const char* method, const std::string& arg) {
        // For leaf and a damage of 12 this gives "leaf:Damage(12)"; the object's name is what lets
        // a test check the order of receivers.
        heard().push_back(object().name() + ":" + method + "(" + arg + ")");
    }
};

// Registered, but with none of the message names.
class SceneTestDeafBehaviour : public Behaviour {
public:
    void Other() {}
    static void describe(TypeBuilder<SceneTestDeafBehaviour>& t) { t.method("Other", &SceneTestDeafBehaviour::Other); }
};

// root ─ mid ─ leaf        (every one hears)
//      │     └ muted      (inactive, hears)
//      └ deaf             (no receiver)
class Messages : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the comma expression registers both types
    // before the engine exists and before SetUp attaches them. gtest builds a new fixture for
    // every test, so the same names are added repeatedly.
    bool registered = (Registry::global().add<SceneTestMessageEar>("SceneTestMessageEar"),
                       Registry::global().add<SceneTestDeafBehaviour>("SceneTestDeafBehaviour"), true);
    Engine engine;
    Scene& scene = engine.activeScene();
    SceneObject& root = scene.createObject("root");
    // Parents must be declared above their children, because &root is passed on here.
    SceneObject& mid = scene.createObject("mid", &root);
    SceneObject& leaf = scene.createObject("leaf", &mid);
    SceneObject& muted = scene.createObject("muted", &mid);
    SceneObject& deaf = scene.createObject("deaf", &root);

    void SetUp() override {
        for (SceneObject* o : {&root, &mid, &leaf, &muted}) o->addComponent<SceneTestMessageEar>();
        deaf.addComponent<SceneTestDeafBehaviour>();
        // Muted did get an ear, so its silence in the tests comes from being inactive and not from
        // lacking a receiver.
        muted.setActive(false);
        heard().clear();
    }
};

TEST_F(Messages, ReachTheRightObjects) {
    enum class Way { Self, Upwards, Broadcast };
    struct Case {
        SceneObject* from;
        Way way;
        std::vector<std::string> expected;
    };
    // The broadcast from root also passes deaf, which adds no line and doesn't stop the walk. The
    // last row expects an empty list although muted has a matching method.
    const std::vector<Case> cases = {
        {&mid, Way::Self, {"mid:Hit()"}},
        {&leaf, Way::Upwards, {"leaf:Hit()", "mid:Hit()", "root:Hit()"}},
        {&mid, Way::Upwards, {"mid:Hit()", "root:Hit()"}},
        // Depth first, skipping the inactive child.
        {&root, Way::Broadcast, {"root:Hit()", "mid:Hit()", "leaf:Hit()"}},
        {&leaf, Way::Broadcast, {"leaf:Hit()"}},
        {&muted, Way::Self, {}},
    };
    for (const Case& c : cases) {
        heard().clear();
        bool got = false;
        switch (c.way) {
            case Way::Self:
                got = c.from->sendMessage("Hit");
                break;
            case Way::Upwards:
                got = c.from->sendMessageUpwards("Hit");
                break;
            case Way::Broadcast:
                got = c.from->broadcastMessage("Hit");
                break;
        }
        // A scoped enum has no stream output of its own, hence the cast; "way 1" in a failure
        // means Upwards.
        EXPECT_EQ(heard(), c.expected) << c.from->name() << " way " << static_cast<int>(c.way);
        // The returned bool must agree with the list: true when somebody heard the message, false
        // for muted.
        EXPECT_EQ(got, !c.expected.empty()) << c.from->name();
    }
}

TEST_F(Messages, CarryOneArgumentOfEachKind) {
    struct Case {
        const char* method;
        Value arg;
        const char* expected;
    };
    const Case cases[] = {
        {"Damage", Value{12.f}, "leaf:Damage(12)"},
        {"Damage", Value{int32_t{7}}, "leaf:Damage(7)"},  // an int where a float is wanted is fine
        {"Score", Value{int32_t{40}}, "leaf:Score(40)"},
        {"Alarm", Value{true}, "leaf:Alarm(on)"},
        {"Say", Value{std::string("hello")}, "leaf:Say(hello)"},
        {"Hit", Value{}, "leaf:Hit()"},
    };
    // Opened before the loop, so the zero checked below covers all six sends together.
    log::Capture capture;
    for (const Case& c : cases) {
        heard().clear();
        leaf.sendMessage(c.method, c.arg);
        EXPECT_EQ(heard(), std::vector<std::string>{c.expected}) << c.method;
    }
    EXPECT_EQ(capture.errors(), 0);

    // An argument of the wrong kind is logged and the call skipped.
    heard().clear();
    // The same capture is still open at zero, so the single error counted below belongs to this
    // send.
    leaf.sendMessage("Score", Value{std::string("many")});
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(capture.errors(), 1);
}

// A method of two arguments is called with both; a missing or mistyped one is logged and the call skipped.
TEST_F(Messages, ACallCarriesTwoArgumentsWhenTheMethodTakesTwo) {
    Behaviour& ear = *leaf.getComponent<SceneTestMessageEar>();
    const MethodInfo* give = ear.type()->method("Give");
    // An assertion rather than an expectation, because the pointer is dereferenced next.
    ASSERT_NE(give, nullptr);
    EXPECT_EQ(give->argType, "int");
    EXPECT_EQ(give->secondArgType, "float");
    log::Capture capture;
    // SetUp left the list empty, so no clear is needed before this call. 2.5f is noted as 2
    // because the ear truncates it.
    EXPECT_TRUE(ear.call("Give", int32_t{3}, 2.5f));
    EXPECT_EQ(heard(), std::vector<std::string>{"leaf:Give(3,2)"});
    EXPECT_EQ(capture.errors(), 0);

    heard().clear();
    // Two bad calls, one error each: the first lacks its second argument, the second has text
    // where an int belongs.
    EXPECT_FALSE(ear.call("Give", int32_t{3}));
    EXPECT_FALSE(ear.call("Give", std::string("three"), 2.f));
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(capture.errors(), 2);
}

TEST_F(Messages, AMissingReceiverIsAnErrorOnlyWhenRequired) {
    struct Case {
        Receiver receiver;
        int errors;
    };
    for (const Case c : {Case{Receiver::Optional, 0}, Case{Receiver::Required, 1}}) {
        log::Capture capture;
        EXPECT_FALSE(deaf.sendMessage("Hit", {}, c.receiver));
        // The broadcast visits several objects without a match but logs once per send, not once
        // per object. With Required the three sends therefore give 3 * 1 errors, with Optional 3 *
        // 0.
        EXPECT_FALSE(root.broadcastMessage("NoOneHasThis", {}, c.receiver));
        EXPECT_FALSE(leaf.sendMessageUpwards("NoOneHasThis", {}, c.receiver));
        EXPECT_EQ(capture.errors(), 3 * c.errors);
        if (c.errors) {
            EXPECT_EQ(capture.count("deaf: message Hit has no receiver"), 1);
        }
    }
    EXPECT_TRUE(heard().empty());
}

}  // namespace
