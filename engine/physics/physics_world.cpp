#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/block_pool.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace engine {
namespace {

// Bullet makes and drops bodies, shapes, pairs and solver rows all through play: its memory comes from the
// engine's block pool. Bullet gives no size back when it frees, so the two words just before each block it is
// handed say where the pool's block began and how big it is.
constexpr size_t kHeader = 2 * sizeof(void*);

void* bulletAllocateAligned(size_t size, int alignment) {
    // The pool's blocks are 16-byte aligned already; only a wider alignment needs room to move.
    const size_t align = alignment > 16 ? static_cast<size_t>(alignment) : 16;
    const size_t total = size + kHeader + (align > 16 ? align - 1 : 0);
    auto* block = static_cast<unsigned char*>(pool::allocate(total));
    const auto at = reinterpret_cast<uintptr_t>(block + kHeader);
    auto* user = reinterpret_cast<unsigned char*>((at + align - 1) & ~(align - 1));
    reinterpret_cast<unsigned char**>(user)[-2] = block;
    reinterpret_cast<size_t*>(user)[-1] = total;
    return user;
}
void* bulletAllocate(size_t size) {
    return bulletAllocateAligned(size, 16);
}
void bulletRelease(void* p) {
    if (!p) return;
    auto* user = static_cast<unsigned char*>(p);
    pool::release(reinterpret_cast<unsigned char**>(user)[-2], reinterpret_cast<size_t*>(user)[-1]);
}

// Before anything makes a Bullet object: what one allocator took, the other must give back.
const bool bulletUsesThePool = [] {
    btAlignedAllocSetCustom(&bulletAllocate, &bulletRelease);
    btAlignedAllocSetCustomAligned(&bulletAllocateAligned, &bulletRelease);
    return true;
}();

}  // namespace

void RaycastHit::describe(TypeBuilder<RaycastHit>& type) {
    type.field("point", &RaycastHit::point)
        .field("normal", &RaycastHit::normal)
        .field("distance", &RaycastHit::distance)
        .field("collider", &RaycastHit::collider)
        .field("object", &RaycastHit::object)
        .field("rigidbody", &RaycastHit::rigidbody);
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<detail::WorldImpl>(engine, *this)) {
    engine.addFrameService(*this);
    engine.provide<PhysicsWorld>(this);
    // Components that became active before the world existed join now.
    for (Rigidbody* rb : engine.findObjectsOfType<Rigidbody>())
        if (rb->isActiveAndEnabled()) impl_->addRigidbody(*rb);
    for (Collider* c : engine.findObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) impl_->addCollider(*c);
}

PhysicsWorld::~PhysicsWorld() {
    if (engine_.service<PhysicsWorld>() == this) engine_.provide<PhysicsWorld>(nullptr);
    engine_.removeFrameService(*this);
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->gravity = g;
    impl_->world.setGravity(detail::toBt(g));
    // Bodies keep the gravity they were given when added; hand the new one to those that use it.
    for (auto& b : impl_->bodies)
        if (b->object && b->kind == detail::BodyKind::Dynamic && b->useGravity) {
            b->object->setGravity(detail::toBt(g));
            b->object->activate(true);
        }
}

void PhysicsWorld::setLayerCollision(int32_t a, int32_t b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::error("physics: layer collision {} / {} names a layer outside 0..31; ignored", a, b);
        return;
    }
    auto& m = impl_->layerMatrix;
    const uint32_t before = m[static_cast<size_t>(a)];
    if (collide) {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    }
    if (m[static_cast<size_t>(a)] != before) impl_->refilterAll = impl_->changed = true;
}

bool PhysicsWorld::layersCollide(int32_t a, int32_t b) const {
    return impl_->layersCollide(a, b);
}

void PhysicsWorld::apply(const ScenePhysics& settings) {
    if (settings.gravity != impl_->gravity) setGravity(settings.gravity);
    for (int32_t a = 0; a < 32; ++a)
        for (int32_t b = a; b < 32; ++b) setLayerCollision(a, b, settings.layersCollide(a, b));
}

void PhysicsWorld::sceneChanged(Engine& engine) {
    apply(engine.activeScene().physics());
}

size_t PhysicsWorld::bodyCount() const {
    size_t n = 0;
    for (auto& b : impl_->bodies)
        if (b->object) ++n;
    return n;
}

void PhysicsWorld::syncTransforms() {
    impl_->sync(false);
    for (auto& b : impl_->bodies) impl_->pushPose(*b, false);
}

void PhysicsWorld::physicsStep(Engine&, float step) {
    impl_->step = step;
    impl_->sync(true);
    impl_->world.stepSimulation(step, 0, step);
    impl_->writeBack();
    if (impl_->collectPairs()) impl_->queueEvents();
}

void PhysicsWorld::physicsEvents(Engine&) {
    impl_->deliverEvents();
}

namespace detail {

WorldImpl::WorldImpl(Engine& e, PhysicsWorld& o) : engine(e), owner(o) {
    // Room for a busy scene's pairs and events up front, so play does not keep growing them.
    constexpr size_t kPairRoom = 256;
    previousPairs.reserve(kPairRoom);
    currentPairs.reserve(kPairRoom);
    events.reserve(kPairRoom);
    layerMatrix.fill(kAllLayers);
    world.setGravity(toBt(gravity));
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Static bodies are only moved by us, and we refresh their bounds when we move them.
    world.setForceUpdateAllAabbs(false);
}

WorldImpl::~WorldImpl() {
    for (Collider* c : colliders) {
        c->world_ = nullptr;
        c->ownBody_ = nullptr;
        c->owner_ = nullptr;
    }
    for (Rigidbody* rb : rigidbodies) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
    }
    for (auto& b : bodies)
        if (b->object) world.removeRigidBody(b->object.get());
    bodies.clear();
}

bool WorldImpl::layersCollide(int32_t a, int32_t b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMatrix[static_cast<size_t>(a)] >> b) & 1u;
}

// Static colliders never meet; plain contacts need a dynamic side; triggers need anything that moves.
bool WorldImpl::pairAllowed(const Body& a, const Body& b) const {
    if (&a == &b || a.empty() || b.empty()) return false;
    if (a.kind == BodyKind::Static && b.kind == BodyKind::Static) return false;
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;  // parts of one body
    if (!layersCollide(a.layer, b.layer)) return false;
    if (a.trigger || b.trigger) return true;
    return a.kind == BodyKind::Dynamic || b.kind == BodyKind::Dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const Body* ba = bodyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const Body* bb = bodyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!ba || !bb) return false;
    return world.pairAllowed(*ba, *bb);
}

void WorldImpl::addCollider(Collider& c) {
    if (c.world_ == &owner) return;
    c.world_ = &owner;
    c.worldIndex_ = colliders.size();
    c.owner_ = nullptr;
    c.ownBody_ = nullptr;
    colliders.push_back(&c);
    structureDirty = changed = true;
}

void WorldImpl::removeCollider(Collider& c) {
    if (c.world_ != &owner) return;
    if (c.ownBody_) destroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
    if (c.owner_ && c.owner_->body_) {
        // The compound is rebuilt at the next sync; until then its child reads as no collider.
        Body& b = *c.owner_->body_;
        std::replace(b.members.begin(), b.members.end(), &c, static_cast<Collider*>(nullptr));
        std::replace(b.childCollider.begin(), b.childCollider.end(), &c, static_cast<Collider*>(nullptr));
        b.dirty = true;
    }
    c.owner_ = nullptr;
    const size_t i = c.worldIndex_;
    colliders[i] = colliders.back();
    colliders[i]->worldIndex_ = i;
    colliders.pop_back();
    c.world_ = nullptr;
    structureDirty = changed = true;
}

void WorldImpl::addRigidbody(Rigidbody& rb) {
    if (rb.world_ == &owner) return;
    rb.world_ = &owner;
    rb.worldIndex_ = rigidbodies.size();
    rb.body_ = nullptr;
    rigidbodies.push_back(&rb);
    structureDirty = changed = true;
}

void WorldImpl::removeRigidbody(Rigidbody& rb) {
    if (rb.world_ != &owner) return;
    if (rb.body_) destroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.velocity_ = rb.angularVelocity_ = {};  // a body that comes back starts at rest
    for (Collider* c : colliders) {
        if (c->owner_ == &rb) c->owner_ = nullptr;
        if (c->ownBody_ && c->ownBody_->rigidbody == &rb) {
            destroyBody(c->ownBody_);
            c->ownBody_ = nullptr;
        }
    }
    const size_t i = rb.worldIndex_;
    rigidbodies[i] = rigidbodies.back();
    rigidbodies[i]->worldIndex_ = i;
    rigidbodies.pop_back();
    rb.world_ = nullptr;
    structureDirty = changed = true;
}

}  // namespace detail
}  // namespace engine
