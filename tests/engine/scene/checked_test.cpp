// Checked access to scene data: a fault names the behaviour and its registered field, and each fault (a field, or
// one entry of a list field) is logged once per behaviour.
#include "engine/scene/checked.h"

#include <gtest/gtest.h>

#include "scene_test_support.h"

using namespace engine;

namespace {

// Registers its field in a describe of its own. The derived type does not list that field and has
// it through the base link.
class SceneTestCheckedBase : public Behaviour {
public:
    Ref<SceneObject> inherited;
    static void describe(TypeBuilder<SceneTestCheckedBase>& t) {
        t.field("inherited", &SceneTestCheckedBase::inherited);
    }
};

class SceneTestChecked : public SceneTestCheckedBase {
public:
    Ref<SceneObject> target;
    std::vector<Ref<SceneObject>> targets;
    // Not passed to describe, so the registry has no name for it and fieldName falls back to "a
    // field".
    int32_t unregistered = 0;
    static void describe(TypeBuilder<SceneTestChecked>& t) {
        t.base<SceneTestCheckedBase>("SceneTestCheckedBase")
            .field("target", &SceneTestChecked::target)
            .field("targets", &SceneTestChecked::targets);
    }
};

class Checked : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so both types are registered, the base first,
    // before owner is created. The comma operator drops the results of add and leaves true.
    bool registered = (Registry::global().add<SceneTestCheckedBase>("SceneTestCheckedBase"),
                       Registry::global().add<SceneTestChecked>("SceneTestChecked"), true);
    Engine engine;
    SceneTestChecked& owner = engine.activeScene().createObject("Owner").addComponent<SceneTestChecked>();
};

}  // namespace

TEST_F(Checked, AFieldIsNamedByTheRegistryEvenWhenABaseRegisteredIt) {
    EXPECT_EQ(checked::fieldName(owner, &owner.target), "target");
    EXPECT_EQ(checked::fieldName(owner, &owner.targets), "targets");
    EXPECT_EQ(checked::fieldName(owner, &owner.inherited), "inherited");
    EXPECT_EQ(checked::fieldName(owner, &owner.unregistered), "a field");
}

TEST_F(Checked, EachFaultIsLoggedOnceNamingTheBehaviourAndTheField) {
    // Both entries are present but unset: indexes 0 and 1 fail as empty references, while 5 fails
    // on the range.
    owner.targets = {Ref<SceneObject>(), Ref<SceneObject>()};
    log::Capture capture;
    // Three passes make twelve failing calls but four different faults, so the counts below show
    // that repeats are silent.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(checked::live(owner.target, owner), nullptr);
        EXPECT_EQ(checked::liveAt(owner.targets, 0, owner), nullptr);
        EXPECT_EQ(checked::liveAt(owner.targets, 1, owner), nullptr);
        EXPECT_EQ(checked::at(owner.targets, 5, owner), nullptr);
    }
    EXPECT_EQ(capture.count("SceneTestChecked on Owner: target is not set"), 1);
    EXPECT_EQ(capture.count("targets[0] is not set"), 1);
    EXPECT_EQ(capture.count("targets[1] is not set"), 1) << "another entry is another fault";
    EXPECT_EQ(capture.count("targets[5] is outside the list (2 entries)"), 1);
    // One for target, two for the unset entries and one for the index outside the list.
    EXPECT_EQ(capture.errors(), 4);

    // A new behaviour on the same object has faults of its own.
    auto& other = owner.object().addComponent<SceneTestChecked>();
    EXPECT_EQ(checked::live(other.target, other), nullptr);
    // The same capture is still running, so the new fault comes on top of the four above.
    EXPECT_EQ(capture.errors(), 5);
}
