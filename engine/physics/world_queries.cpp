// Ray casts, overlap tests, and the character mover's collide-and-slide.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {

using detail::Body;
using detail::bodyOf;
using detail::fromBt;
using detail::toBt;

constexpr float kMaxRayLength = 1e6f;  // an "infinite" ray, short enough for float arithmetic

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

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
        const int child =
            r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1 ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = b ? b->colliderAt(child) : nullptr;
        if (!filter.collider(c)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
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
    OverlapQuery(QueryFilter f, const btCollisionObject& p, pool::Vector<Collider*>& out)
        : filter(f), probe(p), found(out) {}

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
    pool::Vector<Collider*>& found;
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
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius, uint32_t layerMask, bool hitTriggers) {
    pool::Vector<Collider*> found;
    overlapSphere(centre, radius, found, layerMask, hitTriggers);
    return {found.begin(), found.end()};
}

void PhysicsWorld::overlapSphere(Vec3 centre, float radius, pool::Vector<Collider*>& found, uint32_t layerMask,
                                 bool hitTriggers) {
    found.clear();
    if (!finite(centre) || !std::isfinite(radius) || radius < 0.f) {
        log::error("physics: overlap sphere at ({}, {}, {}) with radius {} is not a sphere; nothing found", centre.x,
                   centre.y, centre.z, radius);
        return;
    }
    impl_->sync(false);
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    OverlapQuery q({layerMask, hitTriggers}, probe, found);
    impl_->world.contactTest(&probe, q);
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
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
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

struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
    GroundRay(const MoverFilter& f, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    const MoverFilter& filter;
};

// Collide-and-slide of one capsule. Every leg stops `gap` short of what it meets, so the capsule never rests
// in contact and a later sweep along a surface does not catch on it.
struct Motion {
    WorldImpl& w;
    MoverFilter filter;
    btCapsuleShape& shape;
    float gap;       // distance kept from surfaces
    float walkable;  // the lowest normal.y that can be walked up
    float halfCylinder;

    struct Hit {
        bool hit = false;
        float used = 1.f;            // share of the leg travelled
        Vec3 normal, point, centre;  // the surface normal and point met, and the capsule's centre then
    };

    Hit sweep(Vec3 from, Vec3 to) const {
        const btVector3 a = toBt(from), b = toBt(to);
        SweepQuery q(filter, a, b);
        w.world.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), a),
                                btTransform(btQuaternion::getIdentity(), b), q);
        Hit h;
        if (q.hasHit()) {
            h.hit = true;
            h.used = q.m_closestHitFraction;
            h.normal = normalized(fromBt(q.m_hitNormalWorld));
            h.point = fromBt(q.m_hitPointWorld);
            h.centre = lerpUnclamped(from, to, q.m_closestHitFraction);
        }
        return h;
    }

    // Moves P along MOTION, stopping `gap` short of the first surface in the way.
    Hit advance(Vec3& p, Vec3 motion) const {
        const float len = length(motion);
        if (len < 1e-7f) return {};
        const Vec3 dir = motion / len;
        Hit h = sweep(p, p + dir * (len + gap));
        if (!h.hit) {
            p += motion;
            return {};
        }
        const float reach = h.used * (len + gap);
        const float closing = std::max(-dot(dir, h.normal), 1e-3f);
        const float s = reach - gap / closing;  // how far we may go and still be `gap` from the surface
        if (s >= len) {
            p += motion;
            return {};
        }
        if (s >= 0.f)
            p += dir * s;
        else
            p += h.normal * (gap - reach * closing);  // already too close: back off
        h.used = std::max(s, 0.f) / len;
        return h;
    }

    // Below when the capsule met it with its bottom cap, above with its top cap, else at its side.
    void classify(const Hit& h, CollisionFlags& flags) const {
        if (h.point.y <= h.centre.y - halfCylinder + 1e-3f)
            flags = flags | CollisionFlags::Below;
        else if (h.point.y >= h.centre.y + halfCylinder - 1e-3f)
            flags = flags | CollisionFlags::Above;
        else
            flags = flags | CollisionFlags::Sides;
    }

    // Slides P along MOTION for up to ITERATIONS legs; walls and steep slopes are slid along, not climbed.
    void slide(Vec3& p, Vec3 motion, CollisionFlags& flags, int iterations) const {
        Vec3 remaining = motion;
        for (int i = 0; i < iterations; ++i) {
            const Hit h = advance(p, remaining);
            if (!h.hit) break;
            classify(h, flags);
            Vec3 plane = h.normal;
            if (h.normal.y < walkable) {
                const Vec3 flat{plane.x, 0.f, plane.z};
                if (sqrLength(flat) > 1e-8f) plane = normalized(flat);
            }
            Vec3 left = remaining * (1.f - h.used);
            left = left - plane * dot(left, plane);
            if (dot(left, motion) <= 1e-9f) break;
            remaining = left;
        }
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

    // The ground right where H touched it (just past an edge, the top of the step) can be walked on.
    bool walkableAt(const Hit& h) const {
        Vec3 out{h.point.x - h.centre.x, 0.f, h.point.z - h.centre.z};
        Vec3 at = h.point + (sqrLength(out) > 1e-8f ? normalized(out) * 0.01f : Vec3{});
        const btVector3 from = toBt(at + Vec3{0.f, 0.05f, 0.f}), to = toBt(at - Vec3{0.f, 0.05f, 0.f});
        GroundRay q(filter, from, to);
        w.world.rayTest(from, to, q);
        return q.hasHit() && q.m_hitNormalWorld.normalized().y() >= walkable;
    }

    struct Outcome {
        Vec3 p;
        CollisionFlags flags = CollisionFlags::None;
        Hit landing;  // what the final drop met
    };

    // Up by the rise of MOTION plus STEPUP, across, then down by the fall plus the step actually climbed.
    Outcome run(Vec3 p, Vec3 motion, float stepUp) const {
        Outcome o{p};
        const float rise = std::max(motion.y, 0.f);
        float climbed = 0.f;
        if (rise + stepUp > 0.f) {
            const float y0 = o.p.y;
            const Hit h = advance(o.p, {0.f, rise + stepUp, 0.f});
            if (h.hit && rise > 0.f) classify(h, o.flags);
            climbed = std::clamp(o.p.y - y0 - rise, 0.f, stepUp);
        }
        const Vec3 across{motion.x, 0.f, motion.z};
        if (sqrLength(across) > 0.f) slide(o.p, across, o.flags, 4);
        if (const float drop = climbed + std::max(-motion.y, 0.f); drop > 0.f) {
            o.landing = advance(o.p, {0.f, -drop, 0.f});
            if (o.landing.hit) classify(o.landing, o.flags);
        }
        return o;
    }

    bool probeGround(Vec3 p) const {
        Vec3 q = p;
        const Hit h = advance(q, {0.f, -(gap + 1e-3f), 0.f});
        if (!h.hit) return false;
        CollisionFlags f = CollisionFlags::None;
        classify(h, f);
        return hasFlag(f, CollisionFlags::Below);
    }
};

}  // namespace

CollisionFlags WorldImpl::moveCharacter(CharacterMover& m, Vec3 motion) {
    sync(false);
    const ShapeDesc d = m.describeShape(m.transform().lossyScale());
    if (!std::isfinite(d.radius) || d.radius <= 0.f || !std::isfinite(d.height) || d.height < 0.f || !finite(motion) ||
        !std::isfinite(m.skinWidth) || !std::isfinite(m.stepOffset) || !std::isfinite(m.slopeLimit)) {
        if (!m.reportedBadSize_)
            log::error(
                "{}: CharacterMover radius {}, height {}, skinWidth {}, stepOffset {} or the motion is not "
                "usable; move skipped",
                m.object().name(), m.radius, m.height, m.skinWidth, m.stepOffset);
        m.reportedBadSize_ = true;
        return CollisionFlags::None;
    }
    Body* body = m.ownBody_;
    btCollisionObject* self = body && body->object ? body->object.get() : nullptr;
    btCapsuleShape shape(d.radius, std::max(d.height - 2.f * d.radius, 0.f));
    const float gap = std::clamp(m.skinWidth, 1e-3f, 0.5f * d.radius);
    Motion mv{*this,
              {*this, self, m.object().layer()},
              shape,
              gap,
              std::cos(std::clamp(m.slopeLimit, 0.f, 90.f) * kDeg2Rad) - 1e-4f,
              shape.getHalfHeight()};

    Vec3 start;
    Quat upright;
    colliderFrame(m, start, upright);
    const Vec3 p0 = mv.recover(start);
    const Vec3 across{motion.x, 0.f, motion.z};
    Motion::Outcome out = mv.run(p0, motion, 0.f);
    // On the ground, try the same move lifted by the step offset; keep it when it gets further and lands on
    // something walkable (a ledge, not a steep slope).
    if (m.grounded_ && sqrLength(across) > 1e-12f && m.stepOffset > 0.f) {
        Motion::Outcome stepped = mv.run(p0, motion, std::min(m.stepOffset, d.height));
        const Vec3 way = normalized(across);
        const float feet = p0.y - mv.halfCylinder - d.radius;
        if (stepped.landing.hit && stepped.landing.point.y <= feet + m.stepOffset + gap &&
            dot(stepped.p - p0, way) > dot(out.p - p0, way) + 1e-4f && mv.walkableAt(stepped.landing))
            out = stepped;
    }
    const Vec3 p = out.p;
    const CollisionFlags flags = out.flags;
    // Rising, it is grounded only when something stopped it from below (never just after a jump).
    const bool grounded = hasFlag(flags, CollisionFlags::Below) || (motion.y <= 0.f && mv.probeGround(p));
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
