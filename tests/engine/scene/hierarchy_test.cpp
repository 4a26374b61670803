// Parents and children: re-parenting with and without keeping the world place, and activity through the tree.
#include <gtest/gtest.h>

#include "scene_test_support.h"

using namespace engine;
using scenetest::SceneTestJournalBehaviour;
using Lines = std::vector<std::string>;

namespace {

TEST(Hierarchy, SetParentKeepsTheWorldPlaceOrTheLocalValues) {
    struct Case {
        bool keepWorld;
        Vec3 localPosition;
        Vec3 worldPosition;
        Vec3 localScale;
    };
    // Parent at (10, 0, 0), turned 90° about up (so its right is world back), scale 2. Child at world (1, 2, 3).
    const Case cases[] = {
        {true, {-1.5f, 1.f, -4.5f}, {1, 2, 3}, {0.5f, 0.5f, 0.5f}},
        {false, {1, 2, 3}, {16, 4, -2}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        Engine engine;
        SceneObject& parent = engine.activeScene().createObject("parent");
        parent.transform().setPosition({10, 0, 0});
        parent.transform().setRotation(Quat::euler(0, 90, 0));
        parent.transform().setLocalScale({2, 2, 2});
        SceneObject& child = engine.activeScene().createObject("child");
        child.transform().setPosition({1, 2, 3});
        child.transform().setRotation(Quat::euler(0, 30, 0));

        child.setParent(&parent, c.keepWorld);
        EXPECT_EQ(child.parent(), &parent);
        EXPECT_EQ(parent.children(), std::vector<SceneObject*>{&child});
        EXPECT_TRUE(engine.activeScene().roots() == std::vector<SceneObject*>{&parent});
        EXPECT_TRUE(scenetest::near(child.transform().localPosition(), c.localPosition)) << "keep " << c.keepWorld;
        EXPECT_TRUE(scenetest::near(child.transform().position(), c.worldPosition)) << "keep " << c.keepWorld;
        EXPECT_TRUE(scenetest::near(child.transform().localScale(), c.localScale)) << "keep " << c.keepWorld;
        const Quat expectedWorld = c.keepWorld ? Quat::euler(0, 30, 0) : Quat::euler(0, 120, 0);
        EXPECT_TRUE(approxEqual(child.transform().rotation(), expectedWorld, 1e-4f)) << "keep " << c.keepWorld;

        // Back to the root the same way.
        child.setParent(nullptr, c.keepWorld);
        EXPECT_EQ(child.parent(), nullptr);
        EXPECT_TRUE(parent.children().empty());
        EXPECT_TRUE(scenetest::near(child.transform().position(), c.keepWorld ? Vec3{1, 2, 3} : c.localPosition));
    }
}

TEST(Hierarchy, SetParentRefusesCycles) {
    Engine engine;
    SceneObject& top = engine.activeScene().createObject("top");
    SceneObject& below = engine.activeScene().createObject("below", &top);
    log::Capture capture;
    top.setParent(&below);
    top.setParent(&top);
    EXPECT_EQ(capture.errors(), 2);
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_EQ(below.parent(), &top);
}

TEST(Hierarchy, ActiveInHierarchyNeedsEveryParentActive) {
    struct Case {
        bool root, mid, leaf;
        bool midActive, leafActive;
    };
    const Case cases[] = {
        {true, true, true, true, true},    {true, true, false, true, false},    {true, false, true, false, false},
        {false, true, true, false, false}, {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        Engine engine;
        Scene& s = engine.activeScene();
        SceneObject& root = s.createObject("root");
        SceneObject& mid = s.createObject("mid", &root);
        SceneObject& leaf = s.createObject("leaf", &mid);
        leaf.setActive(c.leaf);
        mid.setActive(c.mid);
        root.setActive(c.root);
        EXPECT_EQ(root.activeInHierarchy(), c.root);
        EXPECT_EQ(mid.activeInHierarchy(), c.midActive) << c.root << c.mid << c.leaf;
        EXPECT_EQ(leaf.activeInHierarchy(), c.leafActive) << c.root << c.mid << c.leaf;
        EXPECT_EQ(leaf.activeSelf(), c.leaf);
        // Re-parenting the leaf to the root uses the new parent's state.
        leaf.setParent(&root);
        EXPECT_EQ(leaf.activeInHierarchy(), c.root && c.leaf) << c.root << c.mid << c.leaf;
    }
}

TEST(Hierarchy, ActivationRunsParentFirstDeactivationChildrenFirst) {
    scenetest::registerJournalTypes();
    scenetest::journal().clear();
    Engine engine;
    Scene& s = engine.activeScene();
    SceneObject& root = s.createObject("root");
    SceneObject& mid = s.createObject("mid", &root);
    SceneObject& leaf = s.createObject("leaf", &mid);
    root.setActive(false);
    // Attached to inactive objects: nothing runs yet.
    root.addComponent<SceneTestJournalBehaviour>("Root");
    leaf.addComponent<SceneTestJournalBehaviour>("Leaf");
    mid.addComponent<SceneTestJournalBehaviour>("Mid");
    EXPECT_TRUE(scenetest::takeJournal().empty());

    root.setActive(true);
    EXPECT_EQ(scenetest::takeJournal(), (Lines{"Root.onCreate", "Root.onEnable", "Mid.onCreate", "Mid.onEnable",
                                               "Leaf.onCreate", "Leaf.onEnable"}));
    root.setActive(false);
    EXPECT_EQ(scenetest::takeJournal(), (Lines{"Leaf.onDisable", "Mid.onDisable", "Root.onDisable"}));
    root.setActive(true);  // created once only
    EXPECT_EQ(scenetest::takeJournal(), (Lines{"Root.onEnable", "Mid.onEnable", "Leaf.onEnable"}));

    // A behaviour disabled on its own stays quiet through its object's changes.
    auto* midJournal = mid.getComponent<SceneTestJournalBehaviour>();
    midJournal->setEnabled(false);
    EXPECT_EQ(scenetest::takeJournal(), Lines{"Mid.onDisable"});
    mid.setActive(false);
    mid.setActive(true);
    EXPECT_EQ(scenetest::takeJournal(), (Lines{"Leaf.onDisable", "Leaf.onEnable"}));
    engine.frame(0.f);
    EXPECT_EQ(scenetest::takeJournal(),
              (Lines{"Root.onStart", "Leaf.onStart", "Root.onFrame", "Leaf.onFrame", "Root.onGui", "Leaf.onGui"}));
}

}  // namespace
