// Edits to bodies at rest: the world reads their components again only after an edit, so every way of
// writing a field it builds from (and every transform, layer and enable change) must reach the next step.
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/scene/field_json.h"
#include "physics_test_support.h"
#include "tests/support/printers.h"

namespace engine::testing {
namespace {

/// The ways code and data write a field.
enum class Path { Assignment, InPlace, Registry, SceneData };

const char* nameOf(Path p) {
    constexpr const char* names[] = {"assignment", "edit in place", "registry copy", "scene data"};
    return names[static_cast<int>(p)];
}

/// Writes VALUE into field NAME (MEMBER) of C through PATH.
template <typename C, typename M, typename T>
void write(C& c, Watched<T> M::*member, const char* name, const T& value, Path path) {
    switch (path) {
        case Path::Assignment:
            c.*member = value;
            return;
        case Path::InPlace:
            (c.*member).edit() = value;
            return;
        case Path::Registry:
        case Path::SceneData: {
            const TypeInfo* type = c.type();
            ASSERT_NE(type, nullptr);
            const FieldInfo* f = type->field(name);
            ASSERT_NE(f, nullptr) << name;
            void* field = f->access(type->self(&c));
            if (path == Path::Registry) {
                f->ops->copy(field, &value);  // how templates are copied
            } else {
                ReadContext ctx;
                ASSERT_TRUE(fieldFromJson(*f->ops, field, fieldToJson(*f->ops, &value), ctx)) << name;
            }
            return;
        }
    }
}

using Edit = std::function<void(SceneObject&, Path)>;

/// An edit of field NAME of the object's C to VALUE.
template <typename C, typename M, typename T>
Edit field(Watched<T> M::*member, const char* name, T value) {
    return [=](SceneObject& o, Path path) { write(*o.getComponent<C>(), member, name, value, path); };
}

/// A world of its own for each run.
struct World {
    World() { registerPhysicsTypes(engine.registry()); }
    void frames(int n) { engine.runFrames(n, kStep); }
    SceneObject& object(const std::string& name, Vec3 at = {}) {
        SceneObject& o = engine.activeScene().createObject(name);
        o.transform().setPosition(at);
        return o;
    }

    Engine engine;
    PhysicsWorld physics{engine};
};

// The resting subjects: static colliders, a floating body asleep, a kinematic body never moved.
SceneObject& staticBox(World& w) {
    SceneObject& o = w.object("Subject");
    o.addComponent<BoxCollider>();
    return o;
}
SceneObject& floatingBox(World& w) {
    SceneObject& o = staticBox(w);
    o.addComponent<Rigidbody>().useGravity = false;
    return o;
}
SceneObject& kinematicBox(World& w) {
    SceneObject& o = floatingBox(w);
    o.getComponent<Rigidbody>()->isKinematic = true;
    return o;
}
SceneObject& staticSphere(World& w) {
    SceneObject& o = w.object("Subject");
    o.addComponent<SphereCollider>();
    return o;
}
SceneObject& staticCapsule(World& w) {
    SceneObject& o = w.object("Subject");
    o.addComponent<CapsuleCollider>();
    return o;
}
SceneObject& staticMesh(World& w) {
    SceneObject& o = w.object("Subject");
    o.addComponent<MeshCollider>().mesh.name = "plane";
    return o;
}
SceneObject& mover(World& w) {
    SceneObject& o = w.object("Subject");
    o.addComponent<CharacterMover>();
    return o;
}

/// What shows the world's copy of the subject.
enum class Probe {
    Shape,   // where rays from +x, from above and from +z meet it
    Pass,    // the height a ball dropped on it ends at (it passes through a trigger or a filtered layer)
    Motion,  // its vertical, forward and turning speeds after a push, a turn and some time
};

constexpr float kDropHeight = 12.f;

struct Case {
    const char* label;
    SceneObject& (*make)(World&);
    Probe probe;
    Edit edit;
    bool everyPath = true;  // false: the edit is a call, not a field written one of several ways
};

Vec3 probe(World& w, SceneObject& subject, Probe p) {
    switch (p) {
        case Probe::Shape: {
            w.frames(1);
            auto along = [&](Vec3 from) {
                RaycastHit hit;
                return w.physics.raycast(from, -from, 20.f, hit) ? dot(hit.point, normalized(from)) : -100.f;
            };
            return {along({10, 0, 0}), along({0, 10, 0}), along({0, 0, 10})};
        }
        case Probe::Pass:
            w.frames(100);
            return w.engine.activeScene().find("Ball")->transform().position();
        case Probe::Motion: {
            // The step takes the edit in; from rest again, both runs then move alike.
            w.frames(1);
            Rigidbody& rb = *subject.getComponent<Rigidbody>();
            rb.sleep();
            rb.setVelocity({0, 0, 1});
            rb.addTorque({0, 1, 0}, ForceMode::Impulse);
            w.frames(10);
            return {rb.velocity().y, rb.velocity().z, rb.angularVelocity().y};
        }
    }
    return {};
}

enum class When { Never, BeforeBuilt, AtRest };

/// The probe after the subject came to rest, with the edit made never, before the world built it, or at rest.
Vec3 run(const Case& c, When when, Path path = Path::Assignment) {
    World w;
    w.physics.setLayerCollision(5, 0, false);
    SceneObject& subject = c.make(w);
    if (c.probe == Probe::Pass) {
        SceneObject& ball = w.object("Ball", {0, kDropHeight, 0});
        ball.addComponent<SphereCollider>().radius = 0.25f;
        ball.addComponent<Rigidbody>();
    }
    if (when == When::BeforeBuilt) c.edit(subject, Path::Assignment);
    w.frames(10);
    if (Rigidbody* rb = subject.getComponent<Rigidbody>(); rb && !rb->isKinematic) {
        rb->sleep();
        w.frames(5);
        EXPECT_TRUE(rb->isSleeping()) << "the subject rests";
    }
    if (when == When::AtRest) c.edit(subject, path);
    return probe(w, subject, c.probe);
}

bool close(Vec3 a, Vec3 b) {
    return length(a - b) < 1e-3f;
}

TEST(RestingEditsTest, EveryWriteToARestingBodyReachesTheNextStep) {
    const Case cases[] = {
        {"box size", staticBox, Probe::Shape, field<BoxCollider>(&BoxCollider::size, "size", Vec3{1, 3, 2})},
        {"box centre", staticBox, Probe::Shape, field<BoxCollider>(&BoxCollider::centre, "centre", Vec3{0, 1, 0})},
        {"body's box size", floatingBox, Probe::Shape, field<BoxCollider>(&BoxCollider::size, "size", Vec3{1, 3, 2})},
        {"body's box centre", floatingBox, Probe::Shape,
         field<BoxCollider>(&BoxCollider::centre, "centre", Vec3{0, 1, 0})},
        {"sphere radius", staticSphere, Probe::Shape, field<SphereCollider>(&SphereCollider::radius, "radius", 2.f)},
        {"capsule radius", staticCapsule, Probe::Shape,
         field<CapsuleCollider>(&CapsuleCollider::radius, "radius", 0.8f)},
        {"capsule height", staticCapsule, Probe::Shape,
         field<CapsuleCollider>(&CapsuleCollider::height, "height", 3.f)},
        {"capsule direction", staticCapsule, Probe::Shape,
         field<CapsuleCollider>(&CapsuleCollider::direction, "direction", CapsuleAxis::X)},
        {"mover radius", mover, Probe::Shape, field<CharacterMover>(&CharacterMover::radius, "radius", 0.8f)},
        {"mover height", mover, Probe::Shape, field<CharacterMover>(&CharacterMover::height, "height", 3.f)},
        {"mover centre", mover, Probe::Shape, field<CharacterMover>(&CharacterMover::centre, "centre", Vec3{0, 1, 0})},
        {"trigger flag", staticBox, Probe::Pass, field<BoxCollider>(&BoxCollider::isTrigger, "isTrigger", true)},
        {"mass", floatingBox, Probe::Motion, field<Rigidbody>(&Rigidbody::mass, "mass", 4.f)},
        {"drag", floatingBox, Probe::Motion, field<Rigidbody>(&Rigidbody::drag, "drag", 5.f)},
        {"angular drag", floatingBox, Probe::Motion, field<Rigidbody>(&Rigidbody::angularDrag, "angularDrag", 5.f)},
        {"gravity", floatingBox, Probe::Motion, field<Rigidbody>(&Rigidbody::useGravity, "useGravity", true)},
        {"frozen rotation", floatingBox, Probe::Motion,
         field<Rigidbody>(&Rigidbody::freezeRotation, "freezeRotation", true)},
        {"kinematic off", kinematicBox, Probe::Motion, field<Rigidbody>(&Rigidbody::isKinematic, "isKinematic", false)},
        {"scale", staticBox, Probe::Shape,
         [](SceneObject& o, Path) {
             o.transform().setLocalScale({1, 3, 2});
         },
         false},
        {"position", staticBox, Probe::Shape,
         [](SceneObject& o, Path) {
             o.transform().setPosition({0, 1, 0});
         },
         false},
        {"body's scale", floatingBox, Probe::Shape,
         [](SceneObject& o, Path) {
             o.transform().setLocalScale({1, 3, 2});
         },
         false},
        {"mesh renamed in place", staticMesh, Probe::Shape,
         [](SceneObject& o, Path) { o.getComponent<MeshCollider>()->mesh.name = "box"; }, false},
        {"layer", staticBox, Probe::Pass, [](SceneObject& o, Path) { o.setLayer(5); }, false},
        {"collider disabled", staticBox, Probe::Pass,
         [](SceneObject& o, Path) { o.getComponent<BoxCollider>()->setEnabled(false); }, false},
        {"object deactivated", staticBox, Probe::Pass, [](SceneObject& o, Path) { o.setActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Vec3 untouched = run(c, When::Never);
        const Vec3 expected = run(c, When::BeforeBuilt);
        ASSERT_FALSE(close(untouched, expected)) << "the probe shows the edit";
        for (Path path : {Path::Assignment, Path::InPlace, Path::Registry, Path::SceneData}) {
            if (!c.everyPath && path != Path::Assignment) continue;
            SCOPED_TRACE(nameOf(path));
            const Vec3 atRest = run(c, When::AtRest, path);
            EXPECT_TRUE(close(atRest, expected)) << atRest << " instead of " << expected;
        }
    }
}

TEST(RestingEditsTest, WritingTheValueAFieldHoldsIsNoEdit) {
    World w;
    BoxCollider& box = *staticBox(w).getComponent<BoxCollider>();
    Rigidbody& rb = box.object().addComponent<Rigidbody>();
    const uint64_t before = FieldEdits::count();
    box.size = box.size;
    box.centre = Vec3{};
    rb.mass = 1.f;
    rb.useGravity = true;
    EXPECT_EQ(FieldEdits::count(), before);
    rb.mass = 2.f;
    EXPECT_EQ(FieldEdits::count(), before + 1);
}

}  // namespace
}  // namespace engine::testing
