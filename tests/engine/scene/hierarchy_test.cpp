// Parents and children: re-parenting with and without keeping the world place, and activity through the tree.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "scene_test_support.h"

using namespace engine;
using scenetest::SceneTestJournalBehaviour;
using Lines = std::vector<std::string>;

namespace {

// Each case attaches the child with one value of keepWorld, checks its local and its world values,
// then detaches it with the same flag. Both sides are checked because one is meant to stay and the
// other has to be worked out again from the parent's pose.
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

        // With keepWorld the child sits at (-9, 2, 3) from the parent. Undoing the 90° turn gives
        // (-3, 2, -9), and halving for the scale gives the local (-1.5, 1, -4.5). Without it the
        // local (1, 2, 3) is doubled to (2, 4, 6), turned to (6, 4, -2) and moved by 10 along x to
        // (16, 4, -2).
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
        // Both branches come to (1, 2, 3) for different reasons: the kept world place, or a local
        // position that becomes the world one once no parent applies.
        EXPECT_TRUE(scenetest::near(child.transform().position(), c.keepWorld ? Vec3{1, 2, 3} : c.localPosition));
    }
}

// The first call would hang the parent under its own child, the second under itself; either would
// make a walk up the parents endless. A refusal logs one error and leaves both links as they were.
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
    // midActive is root && mid, and leafActive is root && mid && leaf. The third row is the
    // telling one: the leaf's own flag is on, yet the inactive mid keeps it off.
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
        // In the third row the leaf turns active here, since the inactive mid is no longer above
        // it.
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
    // The leaf gets its behaviour before mid does, so the Mid-then-Leaf order expected below
    // cannot come from the order of attachment.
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
    // No frame has run until now, so onStart is still owed despite all the earlier enabling and
    // disabling. Mid gets neither onStart nor the frame hooks, while Leaf below it does: disabling
    // a behaviour does not switch off the children of its object.
    engine.frame(0.f);
    EXPECT_EQ(scenetest::takeJournal(),
              (Lines{"Root.onStart", "Leaf.onStart", "Root.onFrame", "Leaf.onFrame", "Root.onGui", "Leaf.onGui"}));
}

}  // namespace

// The physics world trusts the stamp: a world pose may only change when the stamp up its chain does.
TEST(HierarchyStamps, AWorldStampMovesWithEveryWriteUpTheChainAndOnlyThen) {
    engine::Engine engine;
    engine::Scene& scene = engine.activeScene();
    engine::SceneObject& root = scene.createObject("Root");
    engine::SceneObject& arm = scene.createObject("Arm", &root);
    engine::SceneObject& hand = scene.createObject("Hand", &arm);
    engine::SceneObject& other = scene.createObject("Other");
    engine::Transform& t = hand.transform();
    // The order of this list matters, since each write acts on the tree the earlier ones left.
    // Re-parenting to Other comes next to last, so the final entry moves Hand through its new
    // chain and no longer through Root.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"own position",
         [&] {
             t.setLocalPosition({1, 0, 0});
         }},
        {"own world rotation",
         [&] {
             t.setRotation(engine::Quat::euler({0, 30, 0}));
         }},
        {"parent scale",
         [&] {
             arm.transform().setLocalScale({2, 2, 2});
         }},
        {"root translate",
         [&] {
             root.transform().translate({0, 1, 0});
         }},
        {"root rotate",
         [&] {
             root.transform().rotate({0, 10, 0});
         }},
        {"own look",
         [&] {
             t.lookAt({5, 5, 5});
         }},
        {"new parent", [&] { hand.setParent(&other); }},
        {"new parent's position",
         [&] {
             other.transform().setPosition({3, 0, 0});
         }},
    };
    for (const auto& [what, write] : writes) {
        const bool underRoot = hand.isChildOf(root);
        const uint64_t before = t.worldStamp();
        (void)t.position();
        (void)arm.transform().rotation();
        EXPECT_EQ(t.worldStamp(), before) << "reads write nothing, before " << what;
        // Writing back the value already there still counts as a write, so the stamp must move
        // although no pose changes. In the last round Hand hangs under Other, and the same write
        // must leave its stamp alone.
        root.transform().setLocalPosition(root.transform().localPosition());
        EXPECT_EQ(t.worldStamp() != before, underRoot) << "a write to Root reaches Hand only below it, before " << what;
        const uint64_t ready = t.worldStamp();
        write();
        // Greater, not just different: the stamp must grow even when Hand moves under Other, which
        // has had no transform writes of its own by then.
        EXPECT_GT(t.worldStamp(), ready) << what;
    }
}
