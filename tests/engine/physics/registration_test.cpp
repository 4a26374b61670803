// The registered physics types, as scene files and scenarios reach them.
#include <set>

#include "physics_test_support.h"

namespace engine::testing {
namespace {

std::set<std::string> fieldsOf(const TypeInfo& t) {
    std::set<std::string> out;
    for (const FieldInfo& f : t.fields) out.insert(f.name);
    return out;
}

TEST_F(PhysicsTest, EveryTypeIsRegisteredWithItsFields) {
    registerPhysicsTypes(engine.registry());  // a second time changes nothing
    const Registry& r = engine.registry();
    const std::pair<const char*, std::set<std::string>> expected[] = {
        {"Collider", {"isTrigger", "centre"}},
        {"BoxCollider", {"isTrigger", "centre", "size"}},
        {"SphereCollider", {"isTrigger", "centre", "radius"}},
        {"CapsuleCollider", {"isTrigger", "centre", "radius", "height", "direction"}},
        {"PlaneCollider", {"isTrigger", "centre"}},
        {"MeshCollider", {"isTrigger", "centre", "mesh", "vertices", "indices", "convex"}},
        {"CharacterMover", {"isTrigger", "centre", "radius", "height", "slopeLimit", "stepOffset", "skinWidth"}},
        {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotation"}},
        {"NavAgent", {"speed", "angularSpeed", "stoppingDistance", "isStopped", "destination"}},
    };
    for (const auto& [name, fields] : expected) {
        SCOPED_TRACE(name);
        const TypeInfo* t = r.find(name);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isBehaviour);
        EXPECT_EQ(fieldsOf(*t), fields);
        if (std::string(name).ends_with("Collider") || std::string(name) == "CharacterMover") {
            EXPECT_TRUE(t->isA("Collider"));
        }
    }
    EXPECT_NE(r.find("RaycastHit"), nullptr);
    EXPECT_NE(r.find("Rigidbody")->method("wakeUp"), nullptr);
    EXPECT_NE(r.find("NavAgent")->method("resetPath"), nullptr);
}

TEST_F(PhysicsTest, AColliderAddedByTypeNameJoinsTheWorld) {
    SceneObject& o = object("Loaded", {0, 0, 5});
    Behaviour* b = o.addComponent(*engine.registry().find("BoxCollider"));
    ASSERT_NE(b, nullptr);
    RaycastHit hit;
    EXPECT_TRUE(world.raycast({}, {0, 0, 1}, 10.f, hit));
    EXPECT_EQ(hit.collider.get(), b);
}

}  // namespace
}  // namespace engine::testing
