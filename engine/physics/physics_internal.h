// Inside the physics module only: the Bullet world, the bodies built from components, and conversions.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(Vec3 p, Quat q) {
    return btTransform(toBt(q), toBt(p));
}
/// Bit-for-bit equality, which is what "unchanged" means here (and cheaper than comparing floats).
inline bool sameBits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

/// How a body moves: not at all, by its transform, or by the simulation.
enum class BodyKind : uint8_t { Static, Kinematic, Dynamic };

/// Triangle data kept alive for a mesh shape.
struct MeshData {
    std::vector<btVector3> points;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

/// One Bullet body: either a Rigidbody's compound of its solid colliders, or one collider alone
/// (a static collider, a trigger moving with a Rigidbody, a plane, a mover).
struct Body {
    // Bodies come and go with the objects that carry colliders: their memory is recycled.
    static void* operator new(size_t size) { return pool::allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { pool::release(p, size); }

    Rigidbody* rigidbody = nullptr;  // compound: its Rigidbody; alone: the Rigidbody it moves with, if any
    Collider* single = nullptr;      // alone: its collider; null for a compound
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    bool mover = false;
    int32_t layer = 0;
    bool dirty = true;           // to be (re)built at the next sync
    bool readEveryStep = false;  // holds a mesh shape, whose name and lists are plain fields
    size_t index = 0;            // position in the world's body list

    // Compound: the colliders assigned, and for each the description and pose built.
    pool::Vector<Collider*> members;
    pool::Vector<ShapeDesc> memberDescs;
    pool::Vector<int> memberChild;          // child index in the compound, or −1 when its shape failed
    pool::Vector<Collider*> childCollider;  // compound child index → collider
    pool::Vector<btTransform> childPose;
    ShapeDesc singleDesc;  // alone: the description built

    // The Rigidbody settings applied.
    float mass = 1.f, drag = -1.f, angularDrag = -1.f, dampingStep = 0.f;
    bool useGravity = true, freezeRotation = false;

    pool::Vector<std::unique_ptr<btCollisionShape>> shapes;  // every shape made, children first
    pool::Vector<std::unique_ptr<MeshData>> meshes;
    btCollisionShape* shape = nullptr;    // the body's own (the last of `shapes`)
    std::unique_ptr<btRigidBody> object;  // null when no shape could be built

    Vec3 pushedPosition;  // the pose last given to or taken from the transform, to notice moves by code
    Quat pushedRotation;
    uint64_t poseStamp = 0;  // the transforms' stamp at that time: while it stays, nothing moved the body
    Vec3 pushedCentre;       // alone: the collider's centre then; compound: see memberCentre
    pool::Vector<Vec3> memberCentre;
    Vec3 singleScale;  // the world scale the shapes were last described with (alone, and each member)
    pool::Vector<Vec3> memberScale;
    btVector3 stepVelocity{0, 0, 0};  // linear velocity just before the last step
    bool activeBeforeStep = false;
    // Built, re-added, moved or awake since the pairs were last collected: Bullet may have changed its contacts.
    bool fresh = false;

    /// The object whose transform places the body.
    SceneObject& driver() const;
    /// The collider behind a contact or hit on child INDEX (the only one for a body alone); may be null.
    Collider* colliderAt(int index) const;
    /// True when the body has nothing to collide with.
    bool empty() const { return !object || (single == nullptr && childCollider.empty()); }
};

/// The body behind a Bullet object, or null for one we did not make.
inline Body* bodyOf(const btCollisionObject* o) {
    return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}

struct WorldImpl;

/// Lets Bullet pair two bodies only when our rules say they may meet.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const WorldImpl& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    const WorldImpl& world;
};

/// A pair of colliders touching at the end of a step.
struct TouchingPair {
    uint64_t keyA = 0, keyB = 0;  // handle keys, keyA < keyB
    Ref<Collider> a, b;
    const Body* bodyA = nullptr;  // the bodies they were part of, to tell whether the pair still stands
    const Body* bodyB = nullptr;
    bool trigger = false;
    Vec3 point, normalTowardsA, velocityA, velocityB;
};

/// An event waiting for delivery.
struct PendingEvent {
    enum class Kind : uint8_t { Contact, TriggerEnter, TriggerExit } kind;
    TouchingPair pair;
};

struct WorldImpl {
    WorldImpl(Engine& engine, PhysicsWorld& owner);
    ~WorldImpl();

    Engine& engine;
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter{*this};
    std::array<uint32_t, 32> layerMatrix{};  // bit B of entry A: layers A and B collide
    Vec3 gravity{0.f, -9.81f, 0.f};
    float step = 0.02f;  // the last fixed step, for drag

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> rigidbodies;
    std::vector<std::unique_ptr<Body>> bodies;
    bool structureDirty = false;  // assignments of colliders to bodies must be worked out again
    std::vector<pool::Vector<Collider*>> assignmentScratch;  // Rigidbody → its solid colliders, while assigning
    bool refilterAll = false;         // the layer matrix changed: every pair must be filtered again
    bool changed = false;             // something for a query's sync to do: set with the two flags above or a rebuild
    uint64_t seenEdits = UINT64_MAX;  // the count of field edits at the last step's sync
    float seenStep = 0.f;             // the step then

    std::vector<TouchingPair> previousPairs, currentPairs;
    std::vector<PendingEvent> events;
    bool delivering = false;
    size_t freshBodies = 0;      // bodies marked fresh since the pairs were last collected
    bool bodiesRemoved = false;  // a body left since then: pairs kept from before must be checked

    // Components joining and leaving.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addRigidbody(Rigidbody& rb);
    void removeRigidbody(Rigidbody& rb);

    // Keeping Bullet in step with the scene (world_bodies.cpp).
    /// Brings structure up to date; with STEPPING, also settings, shapes, poses and gathered forces.
    void sync(bool stepping);
    void syncStructure();
    void checkBody(Body& b, bool moved);
    void pushPose(Body& b, bool stepping);
    void applyGathered(Body& b);
    void markFresh(Body& b) {
        if (!b.fresh) ++freshBodies;
        b.fresh = true;
    }
    uint64_t poseStampOf(const Body& b) const;
    void build(Body& b);
    void applySettings(Body& b, bool force);
    Body* newBody();
    void destroyBody(Body* b);
    void readdBody(Body& b);
    void writeBack();
    Rigidbody* ownerOf(const Collider& c) const;
    BodyKind kindFor(const Body& b) const;
    std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& d, bool convexOnly, Body& b, Collider& c);
    void colliderFrame(const Collider& c, Vec3& position, Quat& rotation) const;
    btTransform childTransform(const Body& b, const Collider& c) const;

    // Pair rules (physics_world.cpp).
    bool pairAllowed(const Body& a, const Body& b) const;
    bool layersCollide(int32_t a, int32_t b) const;

    // Events (world_events.cpp).
    /// Works out the touching pairs of the step just taken; false when they cannot have changed.
    bool collectPairs();
    /// The body a collider is part of now (its own, or its Rigidbody's compound), or null.
    static const Body* currentBody(const Collider& c);
    void queueEvents();
    void deliverEvents();
    void deliver(const PendingEvent& e, bool toA);

    // Queries and the mover (world_queries.cpp).
    CollisionFlags moveCharacter(CharacterMover& m, Vec3 motion);
};

/// Handle key of a live object: slot and generation.
inline uint64_t handleKey(const Object& o) {
    return (static_cast<uint64_t>(o.slot()) << 32) | o.generation();
}

/// Vertices and indices of the primitive NAME (any case), as the render module makes them; false when unknown.
bool primitiveGeometry(std::string_view name, std::vector<Vec3>& vertices, std::vector<int32_t>& indices);

}  // namespace engine::detail
