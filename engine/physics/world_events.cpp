// Contact and trigger events: the set of touching collider pairs is taken after every step and compared
// with the set of the step before; pairs that appear begin, trigger pairs that disappear exit.
#include <algorithm>

#include "engine/physics/physics_internal.h"
#include "engine/scene/engine.h"

namespace engine::detail {
namespace {

// Bullet's solver already acts on points a little apart (within the manifold's breaking threshold), and it
// measures distances before it moves the bodies: such points count as touching, up to this much.
constexpr float kMaxTouchMargin = 0.05f;

bool before(const TouchingPair& x, const TouchingPair& y) {
    return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
}
bool same(const TouchingPair& x, const TouchingPair& y) {
    return x.keyA == y.keyA && x.keyB == y.keyB;
}

btVector3 velocityOf(const Body& b) {
    const btRigidBody& o = *b.object;
    if (o.isKinematicObject()) return o.getLinearVelocity();
    if (o.isStaticObject()) return btVector3(0, 0, 0);
    return b.stepVelocity;
}

}  // namespace

const Body* WorldImpl::currentBody(const Collider& c) {
    if (c.ownBody_) return c.ownBody_;
    return c.owner_ ? c.owner_->body_ : nullptr;
}

// Bullet refreshes a pair's contact points only while one of its bodies is awake; a pair between two bodies
// that stayed as they were (asleep or static, not moved, not rebuilt) still touches exactly as before.
bool WorldImpl::collectPairs() {
    if (freshBodies == 0 && !bodiesRemoved) return false;  // a world at rest: nothing began or ended
    currentPairs.clear();
    for (const TouchingPair& t : previousPairs) {
        const Collider* a = t.a.get();
        const Collider* b = t.b.get();
        if (!a || !b || !a->inWorld() || !b->inWorld()) continue;
        if (currentBody(*a) != t.bodyA || currentBody(*b) != t.bodyB) continue;
        if (t.bodyA->fresh || t.bodyB->fresh) continue;
        currentPairs.push_back(t);
    }
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const Body* b0 = bodyOf(m->getBody0());
        const Body* b1 = bodyOf(m->getBody1());
        if (!b0 || !b1 || (!b0->fresh && !b1->fresh)) continue;
        const float margin = std::min(m->getContactBreakingThreshold(), kMaxTouchMargin);
        // Between two bodies of one collider each, every point names the same pair: the first will do.
        const bool onePair =
            (b0->single || b0->childCollider.size() <= 1) && (b1->single || b1->childCollider.size() <= 1);
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // A point the solver pushed on touched this step, however far apart the push left the bodies.
            if (p.getDistance() > margin && p.getAppliedImpulse() <= 0.f) continue;
            Collider* c0 = b0->colliderAt(p.m_index0);
            Collider* c1 = b1->colliderAt(p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const uint64_t k0 = handleKey(*c0), k1 = handleKey(*c1);
            const bool flip = k1 < k0;
            TouchingPair t;
            t.keyA = flip ? k1 : k0;
            t.keyB = flip ? k0 : k1;
            t.a = Ref<Collider>(flip ? c1 : c0);
            t.b = Ref<Collider>(flip ? c0 : c1);
            t.bodyA = flip ? b1 : b0;
            t.bodyB = flip ? b0 : b1;
            t.trigger = b0->trigger || b1->trigger;
            t.point = fromBt(p.getPositionWorldOnB());
            // Bullet's normal points from body 1 towards body 0.
            t.normalTowardsA = fromBt(flip ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
            t.velocityA = fromBt(velocityOf(flip ? *b1 : *b0));
            t.velocityB = fromBt(velocityOf(flip ? *b0 : *b1));
            currentPairs.push_back(t);
            if (onePair) break;
        }
    }
    std::sort(currentPairs.begin(), currentPairs.end(), before);
    currentPairs.erase(std::unique(currentPairs.begin(), currentPairs.end(), same), currentPairs.end());
    for (auto& body : bodies) body->fresh = false;
    freshBodies = 0;
    bodiesRemoved = false;
    return true;
}

void WorldImpl::queueEvents() {
    events.clear();
    // Both lists are sorted: one walk finds what began and what ended.
    size_t i = 0, j = 0;
    auto stillInWorld = [](const Ref<Collider>& c) { return c && c->inWorld(); };
    while (i < previousPairs.size() || j < currentPairs.size()) {
        if (j < currentPairs.size() && (i == previousPairs.size() || before(currentPairs[j], previousPairs[i]))) {
            const TouchingPair& t = currentPairs[j++];
            events.push_back({t.trigger ? PendingEvent::Kind::TriggerEnter : PendingEvent::Kind::Contact, t});
        } else if (j == currentPairs.size() || before(previousPairs[i], currentPairs[j])) {
            const TouchingPair& t = previousPairs[i++];
            // A pair whose collider left the world ends without an event.
            if (t.trigger && stillInWorld(t.a) && stillInWorld(t.b))
                events.push_back({PendingEvent::Kind::TriggerExit, t});
        } else {
            ++i;
            ++j;
        }
    }
    previousPairs.swap(currentPairs);
}

void WorldImpl::deliverEvents() {
    if (delivering) return;
    delivering = true;
    // Hooks may add or remove colliders, which changes no list walked here.
    for (size_t i = 0; i < events.size(); ++i) {
        const PendingEvent e = events[i];
        deliver(e, true);
        deliver(e, false);
    }
    events.clear();
    delivering = false;
}

void WorldImpl::deliver(const PendingEvent& e, bool toA) {
    Collider* self = toA ? e.pair.a.get() : e.pair.b.get();
    Collider* other = toA ? e.pair.b.get() : e.pair.a.get();
    if (!self || !other) return;
    // The Rigidbody each collider moved with in the last step.
    auto movedWith = [](const Collider& c) { return c.ownBody_ ? c.ownBody_->rigidbody : c.owner_; };
    Rigidbody* selfBody = movedWith(*self);
    Rigidbody* otherBody = movedWith(*other);
    Contact contact;
    if (e.kind == PendingEvent::Kind::Contact) {
        contact.other = other->objectRef();
        contact.otherCollider = Ref<Collider>(other);
        contact.thisCollider = Ref<Collider>(self);
        contact.otherRigidbody = Ref<Rigidbody>(otherBody);
        contact.otherTag = other->object().tag();
        contact.otherLayer = other->object().layer();
        contact.point = e.pair.point;
        contact.normal = toA ? e.pair.normalTowardsA : -e.pair.normalTowardsA;
        contact.relativeVelocity = toA ? e.pair.velocityA - e.pair.velocityB : e.pair.velocityB - e.pair.velocityA;
    }
    SceneObject* targets[2] = {&self->object(), selfBody ? &selfBody->object() : nullptr};
    if (targets[1] == targets[0]) targets[1] = nullptr;
    const Ref<Collider> otherRef(other);
    for (SceneObject* target : targets) {
        if (!target || !target->activeInHierarchy()) continue;
        const size_t count = target->behaviours().size();  // behaviours added by a receiver wait for the next event
        for (size_t k = 0; k < count && k < target->behaviours().size(); ++k) {
            Behaviour& b = *target->behaviours()[k];
            if (b.isRemoving() || !b.isActiveAndEnabled()) continue;
            if (!otherRef) return;
            switch (e.kind) {
                case PendingEvent::Kind::Contact:
                    engine.guarded(b, "onContact", [&] { b.onContact(contact); });
                    break;
                case PendingEvent::Kind::TriggerEnter:
                    engine.guarded(b, "onTrigger", [&] { b.onTrigger(*other); });
                    break;
                case PendingEvent::Kind::TriggerExit:
                    engine.guarded(b, "onTriggerExit", [&] { b.onTriggerExit(*other); });
                    break;
            }
        }
    }
}

}  // namespace engine::detail
