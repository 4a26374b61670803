// Ray casts and overlap tests: layer masks, triggers, one result per collider, objects leaving the world.
#include "engine/core/log.h"
#include "physics_test_support.h"

namespace engine::testing {
namespace {

class QueriesTest : public PhysicsTest {};

struct MaskCase {
    const char* name;
    int32_t frontLayer;
    // Bit n set lets the ray meet colliders on layer n.
    uint32_t mask;
    Vec3 origin;
    const char* expected;  // nullptr: no hit
};

// A box "Front" at z = 5 on a chosen layer, and "Back" behind it at z = 10 on layer 0; a ray along +z.
TEST_F(QueriesTest, RayMasksDecideWhatARayMeets) {
    // 65536 is bit 16, so its complement leaves out that layer alone. The cast keeps the bit
    // pattern while turning the signed value into a mask.
    const MaskCase cases[] = {
        {"layer 16 left out passes through", 16, static_cast<uint32_t>(~int32_t{65536}), {}, "Back"},
        {"every layer meets layer 16", 16, kAllLayers, {}, "Front"},
        {"the default mask ignores layer 2", 2, kDefaultRaycastLayers, {}, "Back"},
        {"layer 2 when asked for", 2, kAllLayers, {}, "Front"},
        {"the default mask meets layer 0", 0, kDefaultRaycastLayers, {}, "Front"},
        {"a mask of neither layer", 16, layerBit(5), {}, nullptr},
        {"a ray starting inside a collider leaves it out", 0, kAllLayers, {0, 0, 5}, "Back"},
    };
    // Built once for all cases, with only Front's layer changing. Front spans z = 4.5 to 5.5, so
    // the last case's origin at z = 5 lies inside it.
    box("Front", {0, 0, 5});
    box("Back", {0, 0, 10});
    SceneObject* front = engine.activeScene().find("Front");
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        front->setLayer(c.frontLayer);
        // Gives the world a step to take up the new layer before the ray is cast.
        engine.frame(kStep);
        RaycastHit hit;
        bool got = world.raycast(c.origin, {0, 0, 1}, 100.f, hit, c.mask);
        // A mismatch ends the test here, and the hit is read only when there was one.
        ASSERT_EQ(got, c.expected != nullptr);
        if (got) {
            EXPECT_EQ(hit.object->name(), c.expected);
        }
    }
}

TEST_F(QueriesTest, EachColliderOfABodyKeepsItsOwnLayer) {
    SceneObject& rocket = object("Rocket", {0, 0, 5});
    rocket.addComponent<Rigidbody>().useGravity = false;
    // The shell's collider belongs to the rocket's body, but the two objects are on different
    // layers: 16 for the shell, 0 for the rocket.
    SceneObject& shell = object("Shell", {0, 0, 5}, 16, &rocket);
    shell.addComponent<BoxCollider>();
    box("Back", {0, 0, 10});
    RaycastHit hit;
    // If the body were filtered by the rocket's layer 0, this ray would stop at the shell instead
    // of reaching Back.
    ASSERT_TRUE(world.raycast({}, {0, 0, 1}, 100.f, hit, ~layerBit(16)));
    EXPECT_EQ(hit.object->name(), "Back");
    ASSERT_TRUE(world.raycast({}, {0, 0, 1}, 100.f, hit));
    // The hit names the child that holds the collider, not the object that holds the Rigidbody.
    EXPECT_EQ(hit.object.get(), &shell);
    EXPECT_TRUE(world.overlapSphere({0, 0, 5}, 1.f, ~layerBit(16)).empty());
}

TEST_F(QueriesTest, RayHitReportsPointNormalDistanceAndBody) {
    SceneObject& target = box("Target", {0, 0, 5}, {2, 2, 2});
    Rigidbody& rb = target.addComponent<Rigidbody>();
    rb.isKinematic = true;
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 3}, 100.f, hit));  // the direction is normalised
    // The near face is at 5 - 1 = 4. The distance is in world units, not in multiples of the
    // direction's length, which would give 4 / 3.
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
    EXPECT_EQ(hit.collider.get(), target.getComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 3.9f, hit)) << "beyond the maximum distance";
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 100.f, hit)) << "no direction";
}

TEST_F(QueriesTest, ScaleAndCentreShapeTheCollider) {
    SceneObject& o = box("Scaled", {0, 0, 10});
    o.transform().setLocalScale({1, 1, 4});                 // a unit box 4 deep along z
    o.getComponent<BoxCollider>()->centre = {0, 0, 0.25f};  // a quarter unit, times the scale: one unit back
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    // The centre moves to z = 10 + 1 = 11 and half the depth is 2, so the near face is at 9. With
    // the centre left unscaled it would be at 8.25.
    EXPECT_NEAR(hit.distance, 9.f, 1e-3f);
}

TEST_F(QueriesTest, RaycastAllListsEachColliderOnceNearestFirst) {
    box("Near", {0, 0, 3});
    box("Far", {0, 0, 9});
    // Added after Far although it is nearer, so the expected order can only come from sorting by
    // distance, not from the order of creation.
    box("Zone", {0, 0, 6}).getComponent<BoxCollider>()->isTrigger = true;
    SceneObject& mesh = object("Mesh", {0, 0, 12});
    mesh.addComponent<MeshCollider>().mesh.name = "Box";  // a closed mesh: the ray meets two of its faces
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.object->name());
        return out;
    };
    EXPECT_EQ(names(world.raycastAll({0, 0, 0}, {0, 0, 1}, 100.f)), (std::vector<std::string>{"Near", "Far", "Mesh"}));
    // The last argument lets triggers in, and Zone then takes its place by distance between Near
    // and Far.
    EXPECT_EQ(names(world.raycastAll({0, 0, 0}, {0, 0, 1}, 100.f, kAllLayers, true)),
              (std::vector<std::string>{"Near", "Zone", "Far", "Mesh"}));
    auto hits = world.raycastAll({0, 0, 0}, {0, 0, 1}, 100.f);
    // Of the two faces met, at z = 11.5 and 12.5, the nearer one is reported.
    EXPECT_NEAR(hits.back().distance, 11.5f, 1e-3f);
}

TEST_F(QueriesTest, OverlapSphereListsEveryColliderOnce) {
    // Twin holds two colliders without a Rigidbody and Body holds two under one, so both
    // arrangements must list each collider separately.
    SceneObject& twin = box("Twin", {1, 0, 0});
    twin.addComponent<SphereCollider>().radius = 0.5f;
    Rigidbody& body = ball("Body", {0, 2, 0});
    body.useGravity = false;
    body.object().addComponent<BoxCollider>().centre = {0, 0.5f, 0};  // two colliders in one compound
    box("Far", {10, 0, 0});
    box("Zone", {-1, 0, 0}).getComponent<BoxCollider>()->isTrigger = true;
    // Well within the sphere's reach, so only the mask can keep it out.
    box("Hidden", {0, -1, 0}, {1, 1, 1}, 9);

    auto count = [](const std::vector<Collider*>& found, const std::string& name) {
        return std::count_if(found.begin(), found.end(), [&](Collider* c) { return c->object().name() == name; });
    };
    auto found = world.overlapSphere({0, 0, 0}, 3.f, ~layerBit(9));
    // Two from Twin and two from Body. A collider listed twice would raise the total.
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(count(found, "Twin"), 2);
    EXPECT_EQ(count(found, "Body"), 2);
    EXPECT_EQ(count(found, "Far"), 0);
    EXPECT_EQ(count(found, "Zone"), 0) << "triggers only when asked";
    EXPECT_EQ(count(found, "Hidden"), 0) << "layer 9 is not in the mask";
    EXPECT_EQ(count(world.overlapSphere({0, 0, 0}, 3.f, kAllLayers, true), "Zone"), 1);
    // Just touching the far box's face counts; just short of it does not.
    EXPECT_EQ(count(world.overlapSphere({8, 0, 0}, 1.6f), "Far"), 1);
    // Far's face is at x = 9.5, which is 1.5 from the sphere's centre, so a radius of 1.4 ends 0.1
    // short and 1.6 reaches 0.1 past it.
    EXPECT_EQ(count(world.overlapSphere({8, 0, 0}, 1.4f), "Far"), 0);
}

TEST_F(QueriesTest, InactiveObjectsLeaveTheWorldAndComeBack) {
    SceneObject& target = box("Target", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({}, {0, 0, 1}, 10.f, hit));
    // No frame runs between these changes and the queries after them: switching an object or its
    // collider off or on must show in the world at once.
    target.setActive(false);
    EXPECT_FALSE(world.raycast({}, {0, 0, 1}, 10.f, hit));
    EXPECT_TRUE(world.overlapSphere({0, 0, 5}, 1.f).empty());
    target.setActive(true);
    EXPECT_TRUE(world.raycast({}, {0, 0, 1}, 10.f, hit));
    target.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(world.raycast({}, {0, 0, 1}, 10.f, hit));
    engine.destroy(target);
    // Destruction is given a frame before the count, which then shows that no body outlives its
    // object.
    engine.frame(kStep);
    EXPECT_EQ(world.bodyCount(), 0u);
}

TEST_F(QueriesTest, QueriesSeeCodeMovesAfterAStepOrASync) {
    SceneObject& target = box("Target", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({}, {0, 0, 1}, 10.f, hit));
    target.transform().setPosition({3, 0, 5});
    // Setting a transform does not move the collider in the world by itself, so the ray still hits
    // at the old place.
    EXPECT_TRUE(world.raycast({}, {0, 0, 1}, 10.f, hit)) << "not pushed yet";
    // Pushes the new position into the world without advancing time. The frame further down does
    // the same as part of its step.
    world.syncTransforms();
    EXPECT_FALSE(world.raycast({}, {0, 0, 1}, 10.f, hit));
    target.transform().setPosition({0, 0, 5});
    engine.frame(kStep);
    EXPECT_TRUE(world.raycast({}, {0, 0, 1}, 10.f, hit));
}

TEST_F(QueriesTest, BadQueryArgumentsAreLoggedNotFollowed) {
    log::Capture capture;
    RaycastHit hit;
    EXPECT_FALSE(world.raycast({NAN, 0, 0}, {0, 0, 1}, 10.f, hit));
    EXPECT_TRUE(world.overlapSphere({0, 0, 0}, -1.f).empty());
    // One error for the NaN origin and one for the negative radius, each along with an empty
    // answer.
    EXPECT_EQ(capture.errors(), 2);
}

}  // namespace
}  // namespace engine::testing
