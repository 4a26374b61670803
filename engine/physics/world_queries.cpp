// Ray casts, overlap tests, and the character mover's collide-and-slide.
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/scene/engine.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using detail::Body;
using detail::bodyOf;
using detail::fromBt;
using detail::toBt;

constexpr float kMaxRayLength = 1e6f;  // an "infinite" ray, short enough for float arithmetic

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Shared filter of ray and overlap queries: a body worth testing, then a collider worth reporting.
struct QueryFilter {
    uint32_t mask;
    bool triggers;

    bool body(const btCollisionObject* o) const {
        const Body* b = bodyOf(o);
        if (!b || b->empty() || (b->trigger && !triggers)) return false;
        return !b->single || (mask & layerBit(b->single->object().layer()));
    }
    bool collider(const Collider* c) const {
        return c && (mask & layerBit(c->object().layer())) && (triggers || !c->isTrigger);
    }
};

struct RayQuery : btCollisionWorld::RayResultCallback {
    RayQuery(QueryFilter f, std::vector<RaycastHit>* all) : filter(f), hits(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.body(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Body* b = bodyOf(r.m_collisionObject);
        // Inside a compound, Bullet reports the child as the "triangle" of part −1.
        const int child = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1 ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = b ? b->colliderAt(child) : nullptr;
        if (!filter.collider(c)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (hits) {
            for (RaycastHit& h : *hits)
                if (h.collider.get() == c) {
                    if (r.m_hitFraction < h.distance) {
                        h.distance = r.m_hitFraction;
                        h.normal = fromBt(n);
                    }
                    return m_closestHitFraction;
                }
            RaycastHit h;
            h.collider = Ref<Collider>(c);
            h.distance = r.m_hitFraction;  // a fraction until the caller scales it
            h.normal = fromBt(n);
            hits->push_back(h);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = n;
        return r.m_hitFraction;
    }

    QueryFilter filter;
    std::vector<RaycastHit>* hits;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

struct OverlapQuery : btCollisionWorld::ContactResultCallback {
    OverlapQuery(QueryFilter f, const btCollisionObject& p) : filter(f), probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.body(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.f) return 0;
        // Bullet may put the probe on either side.
        const bool probeFirst = w0->getCollisionObject() == &probe;
        const Body* b = bodyOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
        Collider* c = b ? b->colliderAt(probeFirst ? index1 : index0) : nullptr;
        if (filter.collider(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }

    QueryFilter filter;
    const btCollisionObject& probe;
    std::vector<Collider*> found;
};

void fillHit(RaycastHit& h, Collider& c) {
    h.object = c.objectRef();
    h.rigidbody = Ref<Rigidbody>(c.attachedRigidbody());
}

// Checks a ray's arguments; false (logged when they are not numbers) when there is nothing to cast.
bool rayArgs(Vec3 origin, Vec3& direction, float& maxDistance) {
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance)) {
        log::error("physics: ray from ({}, {}, {}) along ({}, {}, {}) holds a value that is not a number; no hit",
                   origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
        return false;
    }
    const float len = length(direction);
    if (len < 1e-12f || maxDistance <= 0.f) return false;
    direction = direction / len;
    maxDistance = std::min(maxDistance, kMaxRayLength);
    return true;
}

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
                           bool hitTriggers) {
    if (!rayArgs(origin, direction, maxDistance)) return false;
    impl_->sync(false);
    const btVector3 from = toBt(origin), to = toBt(origin + direction * maxDistance);
    RayQuery q({layerMask, hitTriggers}, nullptr);
    impl_->world.rayTest(from, to, q);
    if (!q.collider) return false;
    hit = {};
    hit.distance = q.m_closestHitFraction * maxDistance;
    hit.point = origin + direction * hit.distance;
    hit.normal = normalized(fromBt(q.normal));
    hit.collider = Ref<Collider>(q.collider);
    fillHit(hit, *q.collider);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                 bool hitTriggers) {
    std::vector<RaycastHit> hits;
    if (!rayArgs(origin, direction, maxDistance)) return hits;
    impl_->sync(false);
    RayQuery q({layerMask, hitTriggers}, &hits);
    impl_->world.rayTest(toBt(origin), toBt(origin + direction * maxDistance), q);
    for (RaycastHit& h : hits) {
        h.distance *= maxDistance;
        h.point = origin + direction * h.distance;
        h.normal = normalized(h.normal);
        fillHit(h, *h.collider);
    }
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius, uint32_t layerMask, bool hitTriggers) {
    if (!finite(centre) || !std::isfinite(radius) || radius < 0.f) {
        log::error("physics: overlap sphere at ({}, {}, {}) with radius {} is not a sphere; nothing found", centre.x,
                   centre.y, centre.z, radius);
        return {};
    }
    impl_->sync(false);
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    OverlapQuery q({layerMask, hitTriggers}, probe);
    impl_->world.contactTest(&probe, q);
    return std::move(q.found);
}

namespace detail {
namespace {

// What the mover's sweeps and its penetration test may run into: static and kinematic solids on layers
// that meet its own, never itself.
struct MoverFilter {
    const WorldImpl& world;
    const btCollisionObject* self;
    int32_t layer;

    bool blocks(const btCollisionObject* o) const {
        if (o == self) return false;
        const Body* b = bodyOf(o);
        if (!b || b->empty() || b->trigger || b->kind == BodyKind::Dynamic) return false;
        return world.layersCollide(layer, b->layer);
    }
};

struct SweepQuery : btCollisionWorld::ClosestConvexResultCallback {
    SweepQuery(const MoverFilter& f, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), filter(f), direction((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface we move along or away from does not stop us.
        if (n.dot(direction) > -1e-4f) return btScalar(1);
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    const MoverFilter& filter;
    btVector3 direction;
};

struct PenetrationQuery : btCollisionWorld::ContactResultCallback {
    PenetrationQuery(const MoverFilter& f, const btCollisionObject& p) : filter(f), probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const float d = cp.getDistance();
        if (d >= -1e-4f) return 0;
        const bool probeFirst = w0->getCollisionObject() == &probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const btVector3 push = (probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -d;
        // The deepest point of each object counts once: several points of one face must not add up.
        for (int i = 0; i < count; ++i)
            if (objects[i] == other) {
                if (push.length2() > pushes[i].length2()) pushes[i] = push;
                return 0;
            }
        if (count < kMax) {
            objects[count] = other;
            pushes[count++] = push;
        }
        return 0;
    }
    btVector3 total() const {
        btVector3 t(0, 0, 0);
        for (int i = 0; i < count; ++i) t += pushes[i];
        return t;
    }

    static constexpr int kMax = 16;
    const MoverFilter& filter;
    const btCollisionObject& probe;
    const btCollisionObject* objects[kMax] = {};
    btVector3 pushes[kMax];
    int count = 0;
};

enum class Pass { Up, Side, Down };

struct Motion {
    WorldImpl& w;
    MoverFilter filter;
    btCapsuleShape& shape;
    float gap;       // distance kept from surfaces
    float walkable;  // the lowest normal.y that counts as ground

    struct Hit {
        bool hit = false;
        float fraction = 1.f;
        Vec3 normal;
    };

    Hit sweep(Vec3 from, Vec3 to) const {
        const btVector3 a = toBt(from), b = toBt(to);
        SweepQuery q(filter, a, b);
        w.world.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), a),
                                btTransform(btQuaternion::getIdentity(), b), q);
        Hit h;
        if (q.hasHit()) {
            h.hit = true;
            h.fraction = q.m_closestHitFraction;
            h.normal = normalized(fromBt(q.m_hitNormalWorld));
        }
        return h;
    }

    // Pushes P out of whatever it has sunk into.
    Vec3 recover(Vec3 p) const {
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        for (int i = 0; i < 4; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(p)));
            PenetrationQuery q(filter, probe);
            w.world.contactTest(&probe, q);
            if (q.count == 0) break;
            p += fromBt(q.total());
        }
        return p;
    }

    void classify(Vec3 n, CollisionFlags& flags) const {
        if (n.y >= walkable) flags = flags | CollisionFlags::Below;
        else if (n.y <= -0.1f) flags = flags | CollisionFlags::Above;
        else flags = flags | CollisionFlags::Sides;
    }

    // Moves P by MOTION, sliding along what it meets for up to ITERATIONS legs.
    Vec3 slide(Vec3 p, Vec3 motion, CollisionFlags& flags, int iterations, Pass pass) const {
        Vec3 remaining = motion;
        for (int i = 0; i < iterations; ++i) {
            const float len = length(remaining);
            if (len < 1e-6f) break;
            const Hit hit = sweep(p, p + remaining);
            if (!hit.hit) {
                p += remaining;
                break;
            }
            p += remaining * hit.fraction + hit.normal * gap;
            classify(hit.normal, flags);
            const bool ground = hit.normal.y >= walkable;
            if (pass == Pass::Down && ground) break;  // landed: no creeping down gentle slopes
            Vec3 plane = hit.normal;
            if (pass == Pass::Side && !ground) {
                // Walls and steep slopes are slid along horizontally, never climbed.
                const Vec3 flat{plane.x, 0.f, plane.z};
                if (sqrLength(flat) > 1e-8f) plane = normalized(flat);
            }
            Vec3 left = remaining * (1.f - hit.fraction);
            left = left - plane * dot(left, plane);
            if (dot(left, motion) <= 0.f) break;
            remaining = left;
        }
        return p;
    }

    bool probeGround(Vec3 p) const {
        const Hit h = sweep(p, p - Vec3{0.f, 2.f * gap + 1e-3f, 0.f});
        return h.hit && h.normal.y >= walkable;
    }
};

}  // namespace

CollisionFlags WorldImpl::moveCharacter(CharacterMover& m, Vec3 motion) {
    sync(false);
    const ShapeDesc d = m.describeShape(m.transform().lossyScale());
    if (!std::isfinite(d.radius) || d.radius <= 0.f || !std::isfinite(d.height) || d.height < 0.f || !finite(motion) ||
        !std::isfinite(m.skinWidth) || !std::isfinite(m.stepOffset) || !std::isfinite(m.slopeLimit)) {
        if (!m.reportedBadSize_)
            log::error("{}: CharacterMover radius {}, height {}, skinWidth {}, stepOffset {} or the motion is not "
                       "usable; move skipped",
                       m.object().name(), m.radius, m.height, m.skinWidth, m.stepOffset);
        m.reportedBadSize_ = true;
        return CollisionFlags::None;
    }
    Body* body = m.ownBody_;
    btCollisionObject* self = body && body->object ? body->object.get() : nullptr;
    btCapsuleShape shape(d.radius, std::max(d.height - 2.f * d.radius, 0.f));
    const float gap = std::clamp(m.skinWidth, 1e-3f, 0.5f * d.radius);
    Motion mv{*this, {*this, self, m.object().layer()}, shape, gap,
              std::cos(std::clamp(m.slopeLimit, 0.f, 90.f) * kDeg2Rad) - 1e-4f};

    Vec3 start;
    Quat upright;
    colliderFrame(m, start, upright);
    Vec3 p = mv.recover(start);
    CollisionFlags flags = CollisionFlags::None;
    const Vec3 horizontal{motion.x, 0.f, motion.z};
    const bool walking = sqrLength(horizontal) > 1e-12f;
    const float stepUp = m.grounded_ && walking ? std::clamp(m.stepOffset, 0.f, d.height) : 0.f;

    // Up (the rise of the motion plus room to step onto a ledge), across, then down again.
    float climbed = 0.f;
    if (const float up = stepUp + std::max(motion.y, 0.f); up > 0.f) {
        CollisionFlags upFlags = CollisionFlags::None;
        const float y0 = p.y;
        p = mv.slide(p, {0.f, up, 0.f}, upFlags, 2, Pass::Up);
        climbed = std::clamp(p.y - y0 - std::max(motion.y, 0.f), 0.f, stepUp);
        if (motion.y > 0.f) flags = flags | upFlags;
    }
    if (walking) p = mv.slide(p, horizontal, flags, 4, Pass::Side);
    if (const float down = climbed + std::max(-motion.y, 0.f); down > 0.f) p = mv.slide(p, {0.f, -down, 0.f}, flags, 3, Pass::Down);

    const bool grounded = hasFlag(flags, CollisionFlags::Below) || mv.probeGround(p);
    const Vec3 delta = p - start;
    Transform& t = m.transform();
    t.setPosition(t.position() + delta);
    if (self) {
        Vec3 at;
        colliderFrame(m, at, upright);
        body->pushedPosition = at;
        body->pushedRotation = upright;
        self->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(at)));
        world.updateSingleAabb(self);
    }
    const float dt = m.time().deltaTime();
    m.velocity_ = dt > 0.f ? delta / dt : Vec3{};
    m.flags_ = flags;
    m.grounded_ = grounded;
    return flags;
}

}  // namespace detail
}  // namespace engine
