/*
 * Checks that MeshShatter hides its target, throws rigid bodies in its place and removes them
 * again after a fade. The exploding tests build a target, step the engine one frame, call explode
 * and then look the pieces up as Rigidbody components, so they depend on no target having a
 * Rigidbody itself. Time is advanced by hand with frame and run, and the expected sizes follow
 * from the seconds added up so far. The shared log shows which calls complained, and the static
 * MeshShatter::instance is the one piece of state that could leak from one test into the next.
 */
#include "engine/kit/mesh_shatter.h"

#include <functional>

#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/kit/kit_test_support.h"

namespace {

using namespace engine;
using kittest::near;

// The base fixture's engine exists before the members here, so physics can be built on it, and is
// torn down after them. The constructor body runs last, once the physics world is already there.
class MeshShatterTest : public kittest::KitTest {
protected:
    MeshShatterTest() {
        registerPhysicsTypes(engine.registry());
        // tank() refers to this material by name, and the pieces are later expected to draw with
        // it.
        render.materials().create("TankGreen");
    }

    /// A 4 × 2 × 6 hull with a turret on top, both drawn and solid: world bounds AT + (−2, −1, −3) .. (2, 2, 3).
    SceneObject& tank(const std::string& name, Vec3 at) {
        auto& hull = make(name);
        hull.transform().setPosition(at);
        hull.transform().setLocalScale({4.f, 2.f, 6.f});
        auto& drawn = hull.addComponent<MeshRenderer>();
        drawn.meshAsset.name = "box";
        drawn.materialNames = {MaterialAsset{"TankGreen"}};
        hull.addComponent<BoxCollider>();
        auto& turret = make("Turret", &hull);
        // Child values are multiplied by the hull's scale: the turret's centre is 0.75 × 2 = 1.5
        // up and its height 0.5 × 2 = 1, so it spans 1 to 2 and sets the top of the bounds.
        turret.transform().setLocalPosition({0.f, 0.75f, 0.f});
        turret.transform().setLocalScale({0.5f, 0.5f, 0.5f});
        turret.addComponent<MeshRenderer>().meshAsset.name = "box";
        turret.addComponent<BoxCollider>();
        return hull;
    }
    /// The pieces: bodies on the debris layer.
    std::vector<Rigidbody*> debris(int32_t layer = 16) {
        // The default of 16 has to agree with the component's own debrisLayer, because the tests
        // that count this way leave that field alone.
        std::vector<Rigidbody*> out;
        for (Rigidbody* b : engine.findObjectsOfType<Rigidbody>())
            if (b->object().layer() == layer) out.push_back(b);
        return out;
    }

    PhysicsWorld physics{engine};
};

// Follows one explosion on a running clock; a changed step shifts the times that all later size
// checks rely on.
TEST_F(MeshShatterTest, ExplodeHidesTheTargetAndThrowsPiecesThatFlyOutFadeAndGo) {
    auto& shatter = make("Shatter").addComponent<MeshShatter>();
    SceneObject& target = tank("Tank", {0.f, 20.f, 0.f});
    engine.frame(0.02f);
    // Taken with the target built and nothing thrown yet, so equality at the end shows that the
    // pieces and their children are gone while the hidden target is still in the scene.
    const size_t objectsBefore = engine.activeScene().objectCount();
    // The tank's bounds moved up by 20: y runs from 20 − 1 to 20 + 2, so the centre is at 20.5 and
    // not at the hull's own position.
    const Vec3 lo{-2.f, 19.f, -3.f}, hi{2.f, 22.f, 3.f};
    const Vec3 centre = (lo + hi) * 0.5f;

    // A fixed seed makes the random part of the blast the same on each run.
    engine::random().seed(11);
    shatter.explode(target);
    for (Renderer* r : target.getComponentsInChildren<Renderer>()) EXPECT_FALSE(r->enabled()) << r->object().name();
    for (Collider* c : target.getComponentsInChildren<Collider>()) EXPECT_FALSE(c->inWorld()) << c->object().name();

    // These raw pointers are kept across frames and may be used only while the pieces live; after
    // the final run they are not touched again.
    std::vector<Rigidbody*> pieces = debris();
    ASSERT_EQ(pieces.size(), 8u);
    std::vector<float> startDistance;
    for (Rigidbody* piece : pieces) {
        const Vec3 p = piece->transform().position();
        EXPECT_TRUE(p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z) << p;
        startDistance.push_back(distance(p, centre));
        // The body and the drawn mesh are separate objects. The fade checks read the scale of this
        // only child, so a second child or a mesh on the body itself would break them.
        ASSERT_EQ(piece->object().children().size(), 1u);
        auto* drawn = piece->object().children()[0]->getComponent<MeshRenderer>();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->meshAsset.name, "box");
        EXPECT_EQ(drawn->sharedMaterial()->name(), "TankGreen") << "drawn like the target";
    }

    engine.frame(0.02f);
    // The push comes from a point upwardsModifier below the centre, which gives the pieces an
    // upward share of speed. Directions must be measured from here, not from the centre.
    const Vec3 blast = centre - Vec3{0.f, shatter.upwardsModifier, 0.f};
    for (Rigidbody* piece : pieces) {
        EXPECT_GT(dot(piece->velocity(), piece->transform().position() - blast), 0.f) << "pushed away from the blast";
        EXPECT_GT(length(piece->angularVelocity()), 0.f) << "and spinning";
    }
    run(0.3f);
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_GT(distance(pieces[i]->transform().position(), centre), startDistance[i]) << "piece " << i;

    // Whole for `lifetime`, then shrinking over `fadeTime`.
    run(2.5f);  // 2.82 s after the blast
    // The clock stands at 0.02 + 0.3 + 2.5 = 2.82 s, still within lifetime, so the size must be
    // exactly debrisSize.
    for (Rigidbody* piece : pieces)
        EXPECT_FLOAT_EQ(piece->object().children()[0]->transform().localScale().x, shatter.debrisSize);
    run(1.f);  // 3.82 s: about 40% of the fade
    // Stops the test if a piece has already gone, before the stored pointers are followed again.
    ASSERT_EQ(debris().size(), 8u);
    for (Rigidbody* piece : pieces)
        EXPECT_NEAR(piece->object().children()[0]->transform().localScale().x, shatter.debrisSize * 0.59f, 0.02f);
    EXPECT_EQ(shatter.debrisAlive(), 8u);

    // The clock reaches 5.12 s.
    run(1.3f);  // past lifetime + fadeTime
    EXPECT_TRUE(debris().empty());
    EXPECT_EQ(shatter.debrisAlive(), 0u);
    EXPECT_EQ(engine.activeScene().objectCount(), objectsBefore);
    EXPECT_EQ(log.errors(), 0);
}

// Covers both ways in, the call by name and the direct one, mixed on the same target: a repeat
// through either must add nothing, so the count stays at 5 instead of growing to 10 or 15.
TEST_F(MeshShatterTest, AnExplodedTargetDoesNotExplodeAgain) {
    auto& shatter = make("Shatter").addComponent<MeshShatter>();
    shatter.debrisCount = 5;
    SceneObject& target = tank("Tank", {0.f, 20.f, 0.f});
    engine.frame(0.02f);
    // The rocket calls it by name with the hit object.
    ASSERT_TRUE(shatter.call("explode", Value(Ref<Object>(&target))));
    EXPECT_EQ(debris().size(), 5u);
    shatter.explode(target);
    engine.frame(0.02f);
    shatter.call("explode", Value(Ref<Object>(&target)));
    engine.frame(0.02f);
    EXPECT_EQ(debris().size(), 5u);
    EXPECT_EQ(log.errors(), 0);

    // An empty reference is reported under the component's object name. It comes after the check
    // for zero errors because it writes to the log on purpose.
    shatter.explode(Ref<SceneObject>());
    EXPECT_EQ(log.count("Shatter: MeshShatter: explode was given no object"), 1);
}

// The marker has a collider but no renderer, so there are no drawn bounds to fill and debrisSpread
// decides where the pieces start.
TEST_F(MeshShatterTest, WithoutAMeshThePiecesStartAroundThePositionWithinTheSpread) {
    auto& shatter = make("Shatter").addComponent<MeshShatter>();
    shatter.debrisSpread = 0.5f;
    shatter.debrisSize = 0.2f;
    auto& marker = make("Marker");
    marker.transform().setPosition({10.f, 30.f, -4.f});
    marker.addComponent<BoxCollider>();
    engine.frame(0.02f);
    shatter.explode(marker);
    // Read with no frame in between, so these are the starting positions before the pieces move.
    const std::vector<Rigidbody*> pieces = debris();
    ASSERT_EQ(pieces.size(), 8u);
    for (Rigidbody* piece : pieces) {
        const Vec3 d = piece->transform().position() - marker.transform().position();
        // 0.4 is the spread of 0.5 less half the piece size, 0.2 / 2 = 0.1, so an unrotated piece
        // stays within the spread up to its edge.
        EXPECT_TRUE(std::fabs(d.x) <= 0.4f && std::fabs(d.y) <= 0.4f && std::fabs(d.z) <= 0.4f) << d;
    }
    EXPECT_FALSE(marker.getComponent<BoxCollider>()->inWorld());
    EXPECT_EQ(log.errors(), 0);
}

// Each case spoils one field, explodes a fresh target and restores the fields, so a message can
// come only from the field under test.
TEST_F(MeshShatterTest, ABadFieldIsReportedAndOnlyThePiecesAreSkipped) {
    struct Case {
        const char* field;
        std::function<void(MeshShatter&)> spoil;
    };
    const Case cases[] = {
        {"debrisCount", [](MeshShatter& m) { m.debrisCount = -1; }},
        {"debrisSize", [](MeshShatter& m) { m.debrisSize = 0.f; }},
        {"lifetime", [](MeshShatter& m) { m.lifetime = -1.f; }},
        {"debrisLayer", [](MeshShatter& m) { m.debrisLayer = 32; }},
    };
    auto& shatter = make("Shatter").addComponent<MeshShatter>();
    // A separate object that is never added to the scene; it just supplies the initial values to
    // restore.
    const MeshShatter defaults;
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A step of 20 keeps the targets, 4 wide, clear of one another.
        x += 20.f;
        SceneObject& target = tank(std::string("Target ") + c.field, {x, 20.f, 0.f});
        engine.frame(0.02f);
        c.spoil(shatter);
        shatter.explode(target);
        EXPECT_FALSE(target.getComponent<Renderer>()->enabled()) << "the target is still hidden";
        // Counts bodies on any layer, since debris() would overlook pieces put on a wrong layer in
        // the debrisLayer case.
        EXPECT_EQ(engine.findObjectsOfType<Rigidbody>().size(), 0u);
        EXPECT_EQ(log.count(std::string("Shatter: MeshShatter: ") + c.field + " is"), 1);
        shatter.debrisCount = defaults.debrisCount;
        shatter.debrisSize = defaults.debrisSize;
        shatter.lifetime = defaults.lifetime;
        shatter.debrisLayer = defaults.debrisLayer;
    }
}

// Walks the shared instance through claim, release and claim again. The order matters, as each
// check depends on who was active before.
TEST_F(MeshShatterTest, TheFirstActiveOneIsTheSharedInstance) {
    EXPECT_FALSE(MeshShatter::instance) << "nothing left over from an earlier engine";
    auto& first = make("First").addComponent<MeshShatter>();
    EXPECT_EQ(MeshShatter::instance.get(), &first);
    auto& second = make("Second").addComponent<MeshShatter>();
    EXPECT_EQ(MeshShatter::instance.get(), &first);
    EXPECT_EQ(log.count("Second: MeshShatter: First is already the shared one"), 1);

    // Releasing does not hand the role over: second is active at this point, yet instance becomes
    // empty, and second has to be switched off and on to claim it.
    first.object().setActive(false);
    EXPECT_FALSE(MeshShatter::instance);
    second.object().setActive(false);
    second.object().setActive(true);
    EXPECT_EQ(MeshShatter::instance.get(), &second) << "free again, the next to become active takes it";
    first.object().setActive(true);
    EXPECT_EQ(MeshShatter::instance.get(), &second);

    // Destroying the holder must clear the static reference too, or the next test would start with
    // a leftover and fail its first check.
    engine.destroy(second.object());
    engine.frame(0.02f);
    EXPECT_FALSE(MeshShatter::instance);

    // The registry must know explode and the tunable fields under these exact names; the call by
    // name above uses the same one.
    const TypeInfo* type = engine.registry().find("MeshShatter");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->method("explode"), nullptr);
    EXPECT_EQ(type->method("explode")->argType, "object");
    for (const char* field : {"debrisCount", "debrisSize", "debrisSpread", "force", "radius", "upwardsModifier",
                              "lifetime", "fadeTime", "debrisLayer"})
        EXPECT_NE(type->field(field), nullptr) << field;
}

}  // namespace
