// Weak handles and removal: handles go empty when a removal takes effect, and an empty one used in a hook
// is logged without ending the frame.
#include <gtest/gtest.h>

#include "scene_test_support.h"

using namespace engine;

namespace {

class SceneTestHandleUser : public Behaviour {
public:
    Ref<SceneObject> target;
    int frames = 0, reads = 0, guis = 0;
    void onFrame() override {
        ++frames;
        if (target->name().size()) ++reads;  // throws once the target is gone
    }
    void onGui() override { ++guis; }
};

class SceneTestHandleCounter : public Behaviour {
public:
    int frames = 0;
    void onFrame() override { ++frames; }
};

TEST(Handles, GoEmptyWhenTheRemovalTakesEffect) {
    struct Case {
        const char* what;
        bool removeParent;  // remove the parent (the child goes with it) rather than the child itself
        bool removeBehaviour;
    };
    const Case cases[] = {{"object", false, false}, {"parent", true, false}, {"behaviour", false, true}};
    for (const Case& c : cases) {
        Engine engine;
        SceneObject& parent = engine.activeScene().createObject("parent");
        SceneObject& child = engine.activeScene().createObject("child", &parent);
        auto& counter = child.addComponent<SceneTestHandleCounter>();
        Ref<SceneObject> childRef(child), parentRef(parent);
        Ref<SceneTestHandleCounter> counterRef(counter);
        Ref<Behaviour> asBase(counterRef);
        engine.frame(0.01f);

        if (c.removeBehaviour)
            engine.destroy(counter);
        else
            engine.destroy(c.removeParent ? parent : child);
        EXPECT_TRUE(childRef && counterRef) << c.what << ": still there until the end of the frame";
        EXPECT_TRUE(c.removeBehaviour ? counter.isRemoving() : (c.removeParent ? parent : child).removing());
        engine.frame(0.01f);

        EXPECT_FALSE(counterRef) << c.what;
        EXPECT_FALSE(asBase) << c.what;
        EXPECT_EQ(counterRef, nullptr) << c.what;
        EXPECT_EQ(static_cast<bool>(childRef), c.removeBehaviour) << c.what;
        EXPECT_EQ(static_cast<bool>(parentRef), !c.removeParent) << c.what;
        EXPECT_EQ(engine.activeScene().objectCount(), c.removeParent ? 0u : (c.removeBehaviour ? 2u : 1u)) << c.what;
    }
}

TEST(Handles, UsingAnEmptyOneInAHookIsLoggedAndTheFrameGoesOn) {
    Engine engine;
    SceneObject& target = engine.activeScene().createObject("target");
    SceneObject& user = engine.activeScene().createObject("user");
    auto& reader = user.addComponent<SceneTestHandleUser>();
    auto& after = user.addComponent<SceneTestHandleCounter>();
    reader.target = target;
    engine.frame(0.01f);
    EXPECT_EQ(reader.reads, 1);

    engine.destroy(target);
    engine.frame(0.01f);
    EXPECT_EQ(reader.reads, 2);  // the target still stood during that frame
    {
        log::Capture capture;
        engine.runFrames(2, 0.01f);
        EXPECT_EQ(reader.frames, 4);
        EXPECT_EQ(reader.reads, 2);
        EXPECT_EQ(reader.guis, 4);   // later hooks of the same behaviour still run
        EXPECT_EQ(after.frames, 4);  // and so do other behaviours' hooks
        EXPECT_GE(capture.count("empty handle"), 2);
        EXPECT_EQ(capture.count("onFrame of"), 2);  // the hook that failed is named, once a frame
    }

    // Outside a hook the error reaches the caller.
    log::Capture capture;
    EXPECT_THROW((void)reader.target->name(), EmptyHandleError);
    EXPECT_EQ(capture.errors(), 1);
    EXPECT_EQ(capture.count("empty handle to engine::SceneObject"), 1);
}

TEST(Handles, ASlotReusedAfterRemovalDoesNotRevive) {
    Engine engine;
    Ref<SceneObject> old(engine.activeScene().createObject("old"));
    engine.destroy(*old);
    engine.frame(0.01f);
    SceneObject& fresh = engine.activeScene().createObject("fresh");
    EXPECT_FALSE(old);
    EXPECT_FALSE(old == Ref<SceneObject>(fresh));
}

TEST(Handles, RemovalRunsDisableThenDestroyChildrenFirst) {
    scenetest::registerJournalTypes();
    scenetest::journal().clear();
    Engine engine;
    SceneObject& top = engine.activeScene().createObject("top");
    SceneObject& below = engine.activeScene().createObject("below", &top);
    top.addComponent<scenetest::SceneTestJournalBehaviour>("Top");
    below.addComponent<scenetest::SceneTestJournalBehaviour>("Below");
    auto& quiet = below.addComponent<scenetest::SceneTestJournalBehaviour>("Off");
    quiet.setEnabled(false);
    engine.frame(0.f);
    scenetest::journal().clear();

    engine.destroy(top);
    engine.destroy(below);  // already going with its parent: removed once
    engine.frame(0.f);
    std::vector<std::string> lifecycle;
    for (const std::string& line : scenetest::takeJournal())
        if (line.ends_with("onDisable") || line.ends_with("onDestroy")) lifecycle.push_back(line);
    const std::vector<std::string> expected = {
        "Below.onDisable", "Top.onDisable",                   // deactivation goes children first
        "Below.onDestroy", "Off.onDestroy", "Top.onDestroy",  // so does removal; a disabled one is still destroyed
    };
    EXPECT_EQ(lifecycle, expected);
    EXPECT_EQ(engine.activeScene().objectCount(), 0u);
}

// Changes the tree from its removal hooks: spawns debris beside itself and adds a behaviour to its own object.
class SceneTestMessyEnd : public Behaviour {
public:
    static int& destroyed() {
        static int n = 0;
        return n;
    }
    void onDisable() override { object().scene().createObject("debris", object().parent()); }
    void onDestroy() override {
        ++destroyed();
        object().scene().createObject("debris", object().parent());
        object().addComponent<SceneTestHandleCounter>();
    }
};

TEST(Handles, RemovalHooksMayChangeTheTreeBeingRemoved) {
    struct Case {
        const char* what;
        bool bySceneChange;
    };
    for (const Case c : {Case{"removal", false}, Case{"scene change", true}}) {
        SceneTestMessyEnd::destroyed() = 0;
        Engine engine;
        engine.scenes().addBuilder("Empty", [](Scene&) {});
        SceneObject& parent = engine.activeScene().createObject("parent");
        for (const char* name : {"one", "two"})
            engine.activeScene().createObject(name, &parent).addComponent<SceneTestMessyEnd>();
        parent.addComponent<SceneTestMessyEnd>();
        engine.frame(0.f);
        if (c.bySceneChange)
            engine.loadScene("Empty");
        else
            engine.destroy(parent);
        engine.frame(0.f);
        EXPECT_EQ(SceneTestMessyEnd::destroyed(), 3) << c.what;
        // The children's debris went with the tree; the parent's own lands beside it, at the root, and stays
        // unless the whole scene goes.
        EXPECT_EQ(engine.activeScene().objectCount(), c.bySceneChange ? 0u : 2u) << c.what;
    }
}

}  // namespace
