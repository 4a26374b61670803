// Buttons: a click calls its bindings by method name through the registry; bindings that cannot be called are
// logged naming the button.
#include "engine/ui/button.h"

#include "ui_test_support.h"

namespace {

using namespace engine;
using uitest::bind;
using uitest::heard;

class ButtonTest : public uitest::UiTest {
protected:
    SceneObject& menu = scene.createObject("Menu");
    SceneObject& buttonObject = scene.createObject("PlayButton");
    Button& button = buttonObject.addComponent<Button>();

    // Puts the receiver on the menu, whose methods write what they were called with to heard().
    ButtonTest() { menu.addComponent<uitest::UiTestReceiver>(); }

    // Fills in a value of every plain kind and lets KIND select one. If the button picked the
    // wrong value, the text in heard() would show it. The call is taken by value, so the caller's
    // binding is unchanged.
    static UiCall with(UiCall c, UiArgument kind) {
        c.argument = kind;
        c.boolArgument = true;
        c.intArgument = 7;
        c.floatArgument = 1.5f;
        c.stringArgument = "https://example.org";
        return c;
    }
};

TEST_F(ButtonTest, ClickCallsEachBindingInOrderWithItsArgument) {
    button.onClick = {bind(menu, "Ping"),
                      with(bind(menu, "Say"), UiArgument::String),
                      with(bind(menu, "Count"), UiArgument::Int),
                      with(bind(menu, "Amount"), UiArgument::Float),
                      with(bind(menu, "Toggle"), UiArgument::Bool),
                      with(bind(menu, "Ping"), UiArgument::Int)};  // a method without one ignores it
    log::Capture capture;
    EXPECT_TRUE(button.click());
    // The order of the lines is the order of the bindings, and the last Ping ignores its integer
    // without logging an error.
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:Ping()", "Menu:Say(https://example.org)", "Menu:Count(7)",
                                                 "Menu:Amount(1.50)", "Menu:Toggle(true)", "Menu:Ping()"}));
    EXPECT_EQ(capture.errors(), 0);
}

TEST_F(ButtonTest, AnObjectArgumentReachesTheMethodAndReadsEmptyOnceItsObjectIsGone) {
    SceneObject& entry = scene.createObject("WaveEntry");
    UiCall take = with(bind(menu, "Take"), UiArgument::Object);
    take.objectArgument = &entry;
    // Declares an object argument without setting one; the method is still called and reads it as
    // empty.
    UiCall unset = with(bind(menu, "Take"), UiArgument::Object);
    button.onClick = {take, unset};
    log::Capture capture;
    button.click();
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:Take(WaveEntry)", "Menu:Take((empty))"}));
    heard().clear();
    engine.destroy(entry);
    // The destruction takes effect with the frame. The button's own copy of the binding then reads
    // the same as the unset one, and the call goes ahead without an error.
    engine.frame(0.02f);
    button.click();
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:Take((empty))", "Menu:Take((empty))"}));
    EXPECT_EQ(capture.errors(), 0);
}

TEST_F(ButtonTest, AComponentNameChoosesTheReceiversOnTheTarget) {
    // A second component on the same object that also answers to "Ping", told apart by its
    // different text.
    menu.addComponent<uitest::UiTestOtherReceiver>();
    button.onClick = {bind(menu, "Ping", "UiTestOtherReceiver")};
    button.click();
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:OtherPing()"}));
    heard().clear();
    // Without a component name the method is called on both components that have it, the one added
    // first going first.
    button.onClick = {bind(menu, "Ping")};
    button.click();
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:Ping()", "Menu:OtherPing()"})) << "every behaviour with it";
}

TEST_F(ButtonTest, NothingHappensWhenNotInteractableOrInactive) {
    button.onClick = {bind(menu, "Ping")};
    // Three separate conditions stop a click: not interactable, disabled, and on an inactive
    // object. Each is restored before the next is tried, so every false result has one cause.
    button.interactable = false;
    EXPECT_FALSE(button.click());
    button.interactable = true;
    button.setEnabled(false);
    EXPECT_FALSE(button.click());
    button.setEnabled(true);
    buttonObject.setActive(false);
    EXPECT_FALSE(button.click());
    EXPECT_TRUE(heard().empty());
    buttonObject.setActive(true);
    // With the three conditions restored the click works again, and the single line shows that the
    // refused clicks were not stored up.
    EXPECT_TRUE(button.click());
    EXPECT_EQ(heard().size(), 1u);
}

TEST_F(ButtonTest, BindingsThatCannotBeCalledAreLoggedNamingTheButtonAndTheRestStillRun) {
    SceneObject& doomed = scene.createObject("Doomed");
    // Gives the target a working Ping, so the first case can fail for no reason but the target's
    // removal.
    doomed.addComponent<uitest::UiTestReceiver>();
    struct Case {
        const char* name;
        UiCall call;
        const char* logged;
    };
    // Built while the target is still alive, because a binding to it has to exist before it is
    // destroyed. A target that was set and then went away is logged differently from one that was
    // not set.
    const std::vector<Case> cases = {
        {"removed target", bind(doomed, "Ping"), "a target that is gone"},
        {"never set", UiCall{.method = "Ping"}, "no target"},
        {"unknown method", bind(menu, "NoSuchMethod"), "Menu has no method NoSuchMethod"},
        {"component without it", bind(menu, "Ping", "Button"), "Menu has no Button method Ping"},
        {"unknown component type", bind(menu, "Ping", "NoSuchType"), "NoSuchType, which does not exist"},
        {"argument that does not fit", with(bind(menu, "Count"), UiArgument::String), "could not call"},
        {"argument missing", bind(menu, "Say"), "could not call"},
    };
    engine.destroy(doomed);
    engine.frame(0.02f);
    for (const Case& c : cases) {
        heard().clear();
        // The failing binding comes first, so the Ping heard afterwards shows that a failure does
        // not end the walk.
        button.onClick = {c.call, bind(menu, "Ping")};
        log::Capture capture;
        // True means that the button accepted the click, not that its bindings could be called.
        EXPECT_TRUE(button.click()) << c.name;
        // The log names the button and the position in its list; the text specific to the case
        // must appear exactly once.
        EXPECT_GE(capture.count("PlayButton: onClick[0]"), 1) << c.name;
        EXPECT_EQ(capture.count(c.logged), 1) << c.name;
        EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:Ping()"})) << c.name;
    }
}

TEST_F(ButtonTest, ARoutineMethodStartsARoutineOnTheReceiver) {
    button.onClick = {with(bind(menu, "Later"), UiArgument::Float)};
    button.click();
    // The click runs the method up to its first wait. Fourteen frames make 1.4 s, short of the 1.5
    // s argument, and two more make 1.6 s.
    engine.runFrames(14, 0.1f);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:Later(start)"})) << "waits its 1.5 s";
    engine.runFrames(2, 0.1f);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:Later(start)", "Menu:Later(end)"}));
}

TEST_F(ButtonTest, ABindingThatEditsTheListOrRemovesTheButtonIsSafe) {
    // A receiver whose method changes the list that is being walked and then destroys the object
    // holding it.
    class Editor : public Behaviour {
    public:
        Button* button = nullptr;
        void Edit() {
            button->onClick.clear();
            // Growing to 100 entries makes the vector move its storage, so a click still walking
            // the live list would read freed memory.
            button->onClick.resize(100);
            engine().destroy(button->object());
        }
        static void describe(TypeBuilder<Editor>& t) { t.method("Edit", &Editor::Edit); }
    };
    // The registry is global and this test does not take the type out again, so the name must not
    // clash with another registered type.
    Registry::global().add<Editor>("UiTestButtonEditor");
    // The pointer is set after the component is added, since the binding finds Edit through the
    // registry and passes nothing about the button.
    menu.addComponent<Editor>().button = &button;
    button.onClick = {bind(menu, "Edit"), bind(menu, "Ping")};
    button.click();
    // Ping, second in the old list, still runs, and the hundred empty entries are not reached.
    EXPECT_EQ(heard(), (std::vector<std::string>{"Menu:Ping()"})) << "the click walks the list as it was";
    Ref<Button> handle(&button);
    engine.frame(0.02f);
    // The button lasts through the click and is gone after the next frame, when the handle reads
    // empty.
    EXPECT_FALSE(handle);
}

}  // namespace
