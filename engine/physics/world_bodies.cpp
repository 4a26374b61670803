// Keeping Bullet's bodies in step with the components: which collider belongs to which body, building
// shapes, applying Rigidbody settings, and moving poses both ways.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/scene/engine.h"

namespace engine::detail {
namespace {

// Also the floor for the radius used to sweep fast bodies in build.
constexpr float kMinExtent = 1e-4f;    // shapes thinner than this are made this thin
constexpr float kPoseEpsilon = 1e-5f;  // child offsets closer than this count as unchanged

bool finite(float f) {
    return std::isfinite(f);
}
bool finite(Vec3 v) {
    return finite(v.x) && finite(v.y) && finite(v.z);
}

// The absolute dot product makes q and -q compare equal, since both stand for the same rotation.
bool near(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < kPoseEpsilon * kPoseEpsilon &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.f) < kPoseEpsilon;
}

// Bullet's damping multiplies velocity by (1 − d)^step; ours divides it by 1 + drag × step each step.
float dampingFor(float drag, float step) {
    // The result solves (1 − d)^step = 1 / (1 + drag × step). Drag 1 with a step of 0.5 gives 1 −
    // 1.5^-2, about 0.556, and one step then leaves 0.444^0.5, about 0.667, which is 1 / 1.5. The
    // negated comparisons also send a NaN to 0.
    if (!(drag > 0.f) || !(step > 0.f)) return 0.f;
    return std::clamp(1.f - std::pow(1.f + drag * step, -1.f / step), 0.f, 1.f);
}

const char* typeName(const Collider& c) {
    return c.type() ? c.type()->name.c_str() : "collider";
}

}  // namespace

// A trigger under a Rigidbody has both pointers set and follows its own collider's object; a
// compound has no single collider and follows the Rigidbody's object.
SceneObject& Body::driver() const {
    return single ? single->object() : rigidbody->object();
}

// The index counts the shapes in the compound, so it looks into childCollider, which leaves out
// members without a usable shape. A lone shape is used without a compound and has no child index,
// so an index out of range still finds the collider when there is exactly one. With several, the
// answer is null.
Collider* Body::colliderAt(int index) const {
    if (single) return single;
    if (index >= 0 && static_cast<size_t>(index) < childCollider.size())
        return childCollider[static_cast<size_t>(index)];
    return childCollider.size() == 1 ? childCollider[0] : nullptr;
}

// Walks up from the collider's own object, so a Rigidbody there wins over one higher up. Inactive
// ancestors are passed over, and so is a Rigidbody that has not joined this world; the search then
// goes on above it.
Rigidbody* WorldImpl::ownerOf(const Collider& c) const {
    for (const SceneObject* o = &c.object(); o; o = o->parent()) {
        if (o != &c.object() && !o->activeInHierarchy()) continue;
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->world_ == &owner) return rb;
    }
    return nullptr;
}

BodyKind WorldImpl::kindFor(const Body& b) const {
    // Tested first because a mover's body has no Rigidbody and would otherwise come out as Static.
    if (b.mover) return BodyKind::Kinematic;
    if (!b.rigidbody) return BodyKind::Static;
    return b.rigidbody->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
}

Body* WorldImpl::newBody() {
    // Bodies are held by pointer, so a Body keeps its address when the list grows or is reordered.
    // Rigidbodies, colliders and Bullet's user pointer rely on that.
    bodies.push_back(std::make_unique<Body>());
    Body* b = bodies.back().get();
    b->index = bodies.size() - 1;
    return b;
}

void WorldImpl::destroyBody(Body* b) {
    if (!b) return;
    bodiesRemoved = true;
    // The world holds a plain pointer to the object, so it has to let go before the Body, which
    // owns the object, is destroyed below.
    if (b->object) world.removeRigidBody(b->object.get());
    const size_t i = b->index;
    // Fills the gap with the last body instead of shifting the rest: removing index 1 of 4 puts
    // body 3 in slot 1 and corrects its index. If the body is itself the last, the self-move
    // leaves it in place for pop_back. The caller's pointer dangles afterwards and has to be
    // cleared or replaced.
    bodies[i] = std::move(bodies.back());
    bodies[i]->index = i;
    bodies.pop_back();
}

void WorldImpl::readdBody(Body& b) {
    // Removal drops the pairs Bullet has cached for the body, so they are filtered afresh. The
    // object survives with its pose and velocity. Group 1 with mask -1 lets bodies added this way
    // pass Bullet's own group test, so layers are not expressed here.
    world.removeRigidBody(b.object.get());
    world.addRigidBody(b.object.get(), 1, -1);
    markFresh(b);
}

// Which body each collider belongs to: the compound of the nearest Rigidbody above it for solid ones,
// a body of its own for everything else.
void WorldImpl::syncStructure() {
    if (!structureDirty) return;
    structureDirty = false;
    // Done before the colliders are sorted, because the last loop needs a body for each Rigidbody,
    // even one without colliders.
    for (Rigidbody* rb : rigidbodies) {
        if (!rb->body_) {
            rb->body_ = newBody();
            rb->body_->rigidbody = rb;
        }
    }
    // The scratch lists keep their storage from one rebuild to the next.
    std::vector<pool::Vector<Collider*>>& next = assignmentScratch;
    // Slot i gathers the colliders of the Rigidbody whose worldIndex_ is i, so worldIndex_ has to
    // match its position in rigidbodies. The list is not shrunk; slots beyond the current count
    // are left unread.
    if (next.size() < rigidbodies.size()) next.resize(rigidbodies.size());
    for (size_t i = 0; i < rigidbodies.size(); ++i) next[i].clear();
    for (Collider* c : colliders) {
        Rigidbody* rb = c->role() == Collider::Role::Part ? ownerOf(*c) : nullptr;
        if (c->role() == Collider::Role::Plane && !c->reportedPlaneOwner_ && ownerOf(*c)) {
            log::error("{}: PlaneCollider under a Rigidbody stays static; it does not move with the body",
                       c->object().name());
            c->reportedPlaneOwner_ = true;
        }
        // Remembered so that sync can tell when isTrigger was edited after this assignment.
        c->assignedTrigger_ = c->isTrigger;
        // Bullet switches off contact response for a whole object, so a trigger cannot share the
        // compound with solid shapes. It keeps rb as its owner but gets its own body.
        const bool alone = !rb || c->isTrigger;
        if (alone) {
            Body* own = c->ownBody_;
            if (own && (own->rigidbody != rb || own->trigger != c->isTrigger)) {
                destroyBody(own);
                own = nullptr;
            }
            if (!own) {
                own = newBody();
                own->single = c;
                own->rigidbody = rb;
                own->trigger = c->isTrigger;
                own->mover = c->role() == Collider::Role::Mover;
                c->ownBody_ = own;
            }
        } else if (c->ownBody_) {
            // The collider is about to join a compound; keeping its own body as well would make it
            // collide twice.
            destroyBody(c->ownBody_);
            c->ownBody_ = nullptr;
        }
        c->owner_ = rb;
        if (rb && !alone) next[rb->worldIndex_].push_back(c);
    }
    for (Rigidbody* rb : rigidbodies) {
        Body& b = *rb->body_;
        // Equal lists in equal order keep the built body, so a change elsewhere in the scene does
        // not force a rebuild here.
        if (b.members != next[rb->worldIndex_]) {
            b.members = next[rb->worldIndex_];
            b.dirty = true;
        }
    }
}

void WorldImpl::sync(bool stepping) {
    // A query between steps only needs bodies added, removed or marked for rebuilding since.
    if (!stepping && !changed) return;
    changed = false;
    // Components are read again only when a watched field, a layer or the step changed since the last step:
    // until then a body that did not move holds exactly what was built from them.
    const bool edited = stepping && (FieldEdits::count() != seenEdits || step != seenStep);
    // Queries leave these marks alone, so an edit made before a query is still noticed by the next
    // step.
    if (stepping) {
        seenEdits = FieldEdits::count();
        seenStep = step;
    }
    // Has to come before syncStructure, since isTrigger decides whether a collider joins a
    // compound or stands alone.
    if (edited)
        for (Collider* c : colliders)
            if (c->isTrigger != c->assignedTrigger_) structureDirty = true;
    syncStructure();
    // Runs after syncStructure, so bodies it destroyed are already gone. Bodies without a Bullet
    // object are skipped, as they enter the world when built.
    if (refilterAll) {
        refilterAll = false;
        for (auto& b : bodies)
            if (b->object) readdBody(*b);
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        Body& b = *bodies[i];
        if (!stepping) {
            if (b.dirty) build(b);
            continue;
        }
        // Only a body whose transforms were written since its pose was last taken can have been moved by code.
        const uint64_t stamp = poseStampOf(b);
        // A single collider's centre shifts its pose without touching the transform's stamp, so an
        // edited centre is counted as a move.
        const bool moved = stamp != b.poseStamp || (edited && b.single && !sameBits(b.single->centre, b.pushedCentre));
        if (edited || moved || b.readEveryStep) checkBody(b, moved);
        if (b.dirty)
            build(b);
        else if (moved)
            pushPose(b, true);
        // Comes last because build may just have replaced the Bullet object, and a force put on
        // the old one would be lost.
        applyGathered(b);
    }
}

uint64_t WorldImpl::poseStampOf(const Body& b) const {
    if (b.single) return b.single->transform().worldStamp();
    // The newest stamp among the transforms the body depends on: a Rigidbody at 7 with a child
    // collider at 9 gives 9. Moving just the child therefore changes the result too, and checkBody
    // then works out its offset again.
    uint64_t latest = b.rigidbody->transform().worldStamp();
    for (const Collider* c : b.members)
        if (c && &c->object() != &b.rigidbody->object()) latest = std::max(latest, c->transform().worldStamp());
    return latest;
}

void WorldImpl::colliderFrame(const Collider& c, Vec3& position, Quat& rotation) const {
    const Transform& t = c.transform();
    const Quat r = t.rotation();
    // The centre is in the object's own units, so it is scaled first and rotated after: centre (1,
    // 0, 0) under scale (2, 1, 1) with no rotation lies 2 along x.
    position = t.position() + r * scale(t.lossyScale(), c.centre);
    // A mover's shape stays upright however its object turns, though its centre still swings with
    // the object.
    rotation = c.role() == Collider::Role::Mover ? Quat::identity() : r;
}

btTransform WorldImpl::childTransform(const Body& b, const Collider& c) const {
    // On the Rigidbody's own object position and rotation cancel out, leaving the scaled centre.
    // Leaving out the trip through world space also avoids rounding noise, which matters because
    // checkBody compares this offset exactly.
    if (&c.object() == &b.rigidbody->object())
        return btTransform(btQuaternion::getIdentity(), toBt(scale(c.transform().lossyScale(), c.centre)));
    const Transform& bt = b.rigidbody->transform();
    Vec3 p;
    Quat q;
    colliderFrame(c, p, q);
    // Expresses the collider's world frame relative to the body: with no rotation, a body at x = 5
    // and a collider at x = 7 give an offset of 2. Scale is not divided out, because the shapes
    // themselves are built at world scale.
    const Quat inv = inverse(bt.rotation());
    return toBt(inv * (p - bt.position()), inv * q);
}

// Notices edits made since the body was built: kind, layer, shapes, child offsets, settings. The offsets are
// worked out again only when a transform moved (MOVED) or a centre was edited.
void WorldImpl::checkBody(Body& b, bool moved) {
    if (b.dirty) return;
    // Kind decides mass, flags and which shapes are allowed, so a change of kind is handled by a
    // full rebuild.
    if (kindFor(b) != b.kind) {
        b.dirty = true;
        return;
    }
    // The fields of a shape can change at any time; its world scale only when a transform moved.
    if (b.single) {
        Collider& c = *b.single;
        if (moved) b.singleScale = c.transform().lossyScale();
        if (c.describeShape(b.singleScale) != b.singleDesc) {
            b.dirty = true;
            return;
        }
    } else {
        // The per-member arrays were sized by the last build. A changed member list marks the body
        // dirty, which returns above, so the indices still line up.
        for (size_t i = 0; i < b.members.size(); ++i) {
            Collider* c = b.members[i];
            if (c && moved) b.memberScale[i] = c->transform().lossyScale();
            if (!c || c->describeShape(b.memberScale[i]) != b.memberDescs[i]) {
                b.dirty = true;
                return;
            }
            const int child = b.memberChild[i];
            // A child of -1 marks a member that got no shape and so has no offset to keep up to
            // date.
            if (child < 0 || (!moved && sameBits(c->centre, b.memberCentre[i]))) continue;
            b.memberCentre[i] = c->centre;
            btTransform pose = childTransform(b, *c);
            // Here b.shape may be the bare shape rather than a compound, so the cast in the other
            // branch would be wrong. An edited centre can also change which of the two is needed,
            // and build makes that choice.
            if (&c->object() == &b.rigidbody->object()) {
                if (pose.getOrigin() != b.childPose[i].getOrigin()) {  // its centre was edited
                    b.dirty = true;
                    return;
                }
            } else if (!near(pose, b.childPose[i])) {
                b.childPose[i] = pose;
                static_cast<btCompoundShape*>(b.shape)->updateChildTransform(child, pose, true);
            }
        }
    }
    if (!b.object) return;
    const int32_t layer = b.driver().layer();
    if (layer != b.layer) {
        b.layer = layer;
        readdBody(b);  // pairs are filtered when made: a new layer needs new pairs
    }
    // Single bodies, triggers under a dynamic Rigidbody included, have no mass or damping to keep
    // up.
    if (b.single || b.kind != BodyKind::Dynamic) return;
    const Rigidbody& rb = *b.rigidbody;
    if (rb.mass != b.mass || rb.drag != b.drag || rb.angularDrag != b.angularDrag || step != b.dampingStep ||
        rb.useGravity != b.useGravity || rb.freezeRotation != b.freezeRotation)
        applySettings(b, false);
}

void WorldImpl::applySettings(Body& b, bool force) {
    if (!b.object || b.kind != BodyKind::Dynamic) return;
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& o = *b.object;
    float mass = rb.mass;
    if (!finite(mass) || mass <= 0.f) {
        if (!rb.reportedMass_) log::error("{}: Rigidbody mass {} must be above 0; 1 is used", rb.object().name(), mass);
        rb.reportedMass_ = true;
        mass = 1.f;
    }
    // Compared after the fallback, so an invalid mass is stored as 1 and later calls neither reset
    // the inertia nor wake the body for it.
    if (force || mass != b.mass) {
        b.mass = mass;
        btVector3 inertia(mass / 6.f, mass / 6.f, mass / 6.f);  // a unit cube, for a body with no solid collider
        // An empty compound has no extent to work from, so the shape is asked only when it has a
        // child.
        if (!b.childCollider.empty()) b.shape->calculateLocalInertia(mass, inertia);
        o.setMassProps(mass, inertia);
        o.updateInertiaTensor();
        o.activate(true);
    }
    // The step is compared as well because Bullet's damping value is derived from it: the same
    // drag needs another value at another step length.
    if (force || rb.drag != b.drag || rb.angularDrag != b.angularDrag || step != b.dampingStep) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.dampingStep = step;
        o.setDamping(dampingFor(rb.drag, step), dampingFor(rb.angularDrag, step));
    }
    if (force || rb.useGravity != b.useGravity) {
        b.useGravity = rb.useGravity;
        // Both calls are needed: the flag stops Bullet from putting world gravity back when the
        // body is added again, and setGravity changes what acts on it now.
        o.setFlags(rb.useGravity ? o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        o.setGravity(rb.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
        o.activate(true);
    }
    if (force || rb.freezeRotation != b.freezeRotation) {
        b.freezeRotation = rb.freezeRotation;
        o.setAngularFactor(rb.freezeRotation ? 0.f : 1.f);
        // A zero angular factor blocks new turning but leaves the present spin, which has to be
        // cleared separately.
        if (rb.freezeRotation) o.setAngularVelocity(btVector3(0, 0, 0));
    }
}

// Returns null after logging when the description cannot be used, and build then leaves the
// collider out. For a triangle mesh, b takes ownership of the arrays that the returned shape
// points into.
std::unique_ptr<btCollisionShape> WorldImpl::makeShape(const ShapeDesc& d, bool convexOnly, Body& b, Collider& c) {
    const std::string& who = c.object().name();
    switch (d.kind) {
        case ShapeKind::None:
            log::error("{}: {} has no shape; it takes no part in physics", who, typeName(c));
            return nullptr;
        case ShapeKind::Box: {
            // Leaves the switch for the shared message at the end.
            if (!finite(d.size)) break;
            btVector3 half(std::max(d.size.x, kMinExtent) * 0.5f, std::max(d.size.y, kMinExtent) * 0.5f,
                           std::max(d.size.z, kMinExtent) * 0.5f);
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet's margin lies inside the box, so it must not use up the thinnest side: a side
            // of 0 becomes 0.0001, its half 0.00005, and the margin at most 0.000025.
            box->setMargin(std::min(box->getMargin(), half[half.minAxis()] * 0.5f));
            return box;
        }
        case ShapeKind::Sphere:
            if (!finite(d.radius) || d.radius <= 0.f) {
                log::error("{}: {} radius {} must be above 0; it takes no part in physics", who, typeName(c), d.radius);
                return nullptr;
            }
            return std::make_unique<btSphereShape>(d.radius);
        case ShapeKind::Capsule: {
            if (!finite(d.radius) || d.radius <= 0.f || !finite(d.height) || d.height < 0.f) {
                log::error("{}: {} radius {} and height {} must be above 0; it takes no part in physics", who,
                           typeName(c), d.radius, d.height);
                return nullptr;
            }
            // The height includes both caps, while Bullet wants just the part between their
            // centres: height 2 with radius 0.5 leaves 1. Height 0.6 with the same radius would
            // give -0.4 and is held at 0, which is a sphere.
            const float cylinder = std::max(d.height - 2.f * d.radius, 0.f);
            switch (d.axis) {
                case 0:
                    return std::make_unique<btCapsuleShapeX>(d.radius, cylinder);
                case 1:
                    return std::make_unique<btCapsuleShape>(d.radius, cylinder);
                case 2:
                    return std::make_unique<btCapsuleShapeZ>(d.radius, cylinder);
                default:
                    log::error("{}: {} direction {} is not 0, 1 or 2; it takes no part in physics", who, typeName(c),
                               d.axis);
                    return nullptr;
            }
        }
        case ShapeKind::Plane:
            // The plane passes through the body's origin facing local y; the body's world
            // transform then tilts and places it.
            return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.f);
        case ShapeKind::Mesh: {
            auto& mc = static_cast<MeshCollider&>(c);
            const std::vector<Vec3>* verts = nullptr;
            const std::vector<int32_t>* idx = nullptr;
            if (!mc.geometry(verts, idx)) {
                log::error("{}: MeshCollider mesh: {} is not a primitive; it takes no part in physics", who,
                           mc.mesh.name);
                return nullptr;
            }
            if (verts->empty()) {
                log::error("{}: MeshCollider has neither a mesh nor vertices; it takes no part in physics", who);
                return nullptr;
            }
            for (const Vec3& v : *verts)
                if (!finite(v)) {
                    log::error(
                        "{}: MeshCollider vertices hold a value that is not a number; it takes no part in "
                        "physics",
                        who);
                    return nullptr;
                }
            if (convexOnly || d.convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounds until the single recalculation after the loop.
                // Indices play no part in a hull, so they are checked further down, for triangle
                // meshes alone.
                for (const Vec3& v : *verts) hull->addPoint(toBt(scale(d.scale, v)), false);
                hull->recalcLocalAabb();
                hull->setMargin(0.01f);
                return hull;
            }
            if (idx->empty() || idx->size() % 3 != 0) {
                log::error("{}: MeshCollider indices: {} is not a positive multiple of 3; it takes no part in physics",
                           who, idx->size());
                return nullptr;
            }
            // Bullet follows the indices without checking them, so one outside the vertices would
            // read past the array.
            for (size_t i = 0; i < idx->size(); ++i) {
                const int32_t k = (*idx)[i];
                if (k < 0 || static_cast<size_t>(k) >= verts->size()) {
                    log::error(
                        "{}: MeshCollider indices[{}] = {} is outside the {} vertices; it takes no part in "
                        "physics",
                        who, i, k, verts->size());
                    return nullptr;
                }
            }
            // Bullet keeps pointers to these arrays instead of copying them. The base pointers are
            // therefore taken once both vectors are filled, and the data has to outlive the shape
            // without being resized.
            auto data = std::make_unique<MeshData>();
            data->points.reserve(verts->size());
            for (const Vec3& v : *verts) data->points.push_back(toBt(scale(d.scale, v)));
            data->indices.assign(idx->begin(), idx->end());
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = static_cast<int>(data->points.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->points.data());
            part.m_vertexStride = sizeof(btVector3);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            data->array = std::make_unique<btTriangleIndexVertexArray>();
            data->array->addIndexedMesh(part, PHY_INTEGER);
            auto shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
            b.meshes.push_back(std::move(data));
            return shape;
        }
    }
    log::error("{}: {} size is not a number; it takes no part in physics", who, typeName(c));
    return nullptr;
}

// (Re)makes the Bullet body from the components as they are now, keeping the motion of a dynamic body.
void WorldImpl::build(Body& b) {
    b.dirty = false;
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    bool keepMotion = false;
    if (b.object) {
        // Worked out before b.kind is overwritten below. A trigger under a dynamic Rigidbody has
        // kind Dynamic but is a kinematic object in Bullet, so its motion is not kept.
        keepMotion = b.kind == BodyKind::Dynamic && !b.object->isStaticOrKinematicObject();
        linear = b.object->getLinearVelocity();
        angular = b.object->getAngularVelocity();
        world.removeRigidBody(b.object.get());
        b.object.reset();
    }
    // Shapes go before the mesh arrays they point into, and after the Bullet object that was using
    // them.
    b.shapes.clear();
    b.meshes.clear();
    b.shape = nullptr;
    b.childCollider.clear();
    b.kind = kindFor(b);
    b.layer = b.driver().layer();
    b.poseStamp = poseStampOf(b);
    markFresh(b);

    Vec3 position;
    Quat rotation;
    if (b.single) {
        Collider& c = *b.single;
        b.trigger = c.isTrigger;
        b.singleScale = c.transform().lossyScale();
        b.singleDesc = c.describeShape(b.singleScale);
        // Marks mesh bodies to be compared in each step, even when no watched field or transform
        // changed.
        b.readEveryStep = b.singleDesc.kind == ShapeKind::Mesh;
        b.pushedCentre = c.centre;
        // Only a static body may be concave: Bullet cannot move a triangle mesh.
        auto shape = makeShape(b.singleDesc, b.kind != BodyKind::Static, b, c);
        // The body now has no Bullet object and is not dirty, so a bad shape is not retried and
        // logged in each step. checkBody still compares descriptions, and a later edit of the
        // shape leads to another try.
        if (!shape) return;
        b.shape = shape.get();
        b.shapes.push_back(std::move(shape));
        colliderFrame(c, position, rotation);
    } else {
        b.trigger = false;
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
        b.memberDescs.assign(b.members.size(), ShapeDesc{});
        b.memberChild.assign(b.members.size(), -1);
        b.memberCentre.assign(b.members.size(), Vec3{});
        b.memberScale.assign(b.members.size(), Vec3{});
        b.childPose.assign(b.members.size(), btTransform::getIdentity());
        b.readEveryStep = false;
        for (size_t i = 0; i < b.members.size(); ++i) {
            Collider* c = b.members[i];
            if (!c) continue;
            b.memberScale[i] = c->transform().lossyScale();
            b.memberDescs[i] = c->describeShape(b.memberScale[i]);
            b.memberCentre[i] = c->centre;
            b.readEveryStep = b.readEveryStep || b.memberDescs[i].kind == ShapeKind::Mesh;
            auto shape = makeShape(b.memberDescs[i], true, b, *c);
            if (!shape) continue;
            b.childPose[i] = childTransform(b, *c);
            // The count before adding is the new child's index. If the first of three members has
            // no shape, memberChild becomes -1, 0, 1 and childCollider holds the last two in that
            // order.
            b.memberChild[i] = compound->getNumChildShapes();
            compound->addChildShape(b.childPose[i], shape.get());
            b.childCollider.push_back(c);
            b.shapes.push_back(std::move(shape));
        }
        // One collider right at the body's origin needs no compound, which Bullet handles much faster.
        const bool lone = b.childCollider.size() == 1 && &b.childCollider[0]->object() == &b.rigidbody->object() &&
                          b.childCollider[0]->centre == Vec3{};
        if (lone) {
            // The unused compound is freed at the end of this block; it does not own its children,
            // so the shape lives on in b.shapes.
            b.shape = b.shapes.back().get();
        } else {
            b.shape = compound.get();
            b.shapes.push_back(std::move(compound));
        }
        const Transform& t = b.rigidbody->transform();
        position = t.position();
        rotation = t.rotation();
    }

    // Mass 0 makes the object static to begin with; applySettings gives a dynamic body its real
    // mass.
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, b.shape);
    b.object = std::make_unique<btRigidBody>(info);
    btRigidBody& o = *b.object;
    o.setUserPointer(&b);
    const btTransform pose = toBt(position, rotation);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    b.pushedPosition = position;
    b.pushedRotation = rotation;
    int flags = o.getCollisionFlags();
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger moving with a dynamic body is placed by us each step, like a kinematic one.
    const bool placedByUs = b.kind == BodyKind::Kinematic || (b.single && b.kind == BodyKind::Dynamic);
    if (placedByUs) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setActivationState(DISABLE_DEACTIVATION);
    }
    o.setCollisionFlags(flags);
    if (b.kind == BodyKind::Dynamic && !b.single) {
        Rigidbody& rb = *b.rigidbody;
        applySettings(b, true);
        if (keepMotion) {
            o.setLinearVelocity(linear);
            o.setAngularVelocity(angular);
        } else {
            o.setLinearVelocity(toBt(rb.velocity_));
            o.setAngularVelocity(toBt(rb.angularVelocity_));
        }
        // Held velocities are handed over once, so a later build cannot bring them back.
        rb.velocity_ = rb.angularVelocity_ = {};
        // Fast bodies (rockets) would pass through thin targets between two steps: sweep them.
        if (!b.childCollider.empty()) {
            btVector3 lo, hi;
            b.shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 half = (hi - lo) * 0.5f;
            // Half the thinnest side decides when sweeping starts: a box of 2 × 0.4 × 1 is swept
            // once it moves more than about 0.2 in a step, using a sphere of about 0.18 that fits
            // inside it.
            const float r = std::max(half[half.minAxis()], kMinExtent);
            o.setCcdMotionThreshold(r);
            o.setCcdSweptSphereRadius(r * 0.9f);
        }
    }
    // Settings went in first: with world gravity switched off on the body, adding it keeps our gravity.
    world.addRigidBody(b.object.get(), 1, -1);
}

void WorldImpl::pushPose(Body& b, bool stepping) {
    if (!b.object) return;
    b.poseStamp = poseStampOf(b);
    Vec3 p;
    Quat q;
    if (b.single) {
        b.pushedCentre = b.single->centre;
        colliderFrame(*b.single, p, q);
    } else {
        const Transform& t = b.rigidbody->transform();
        p = t.position();
        q = t.rotation();
    }
    // A transform can be written without ending up anywhere new; returning here keeps such a write
    // from waking a resting body.
    if (p == b.pushedPosition && q == b.pushedRotation) return;
    b.pushedPosition = p;
    b.pushedRotation = q;
    markFresh(b);
    btRigidBody& o = *b.object;
    const btTransform pose = toBt(p, q);
    o.setWorldTransform(pose);
    if (o.isKinematicObject()) {
        // Bullet works out a kinematic body's velocity from where it was to where it is now.
        if (!stepping) world.updateSingleAabb(&o);
        return;
    }
    // Left alone on a kinematic body, where it holds the old pose: overwriting it would make the
    // two poses equal and the velocity zero.
    o.setInterpolationWorldTransform(pose);
    if (!o.isStaticObject()) o.activate(true);
    world.updateSingleAabb(&o);
}

void WorldImpl::applyGathered(Body& b) {
    if (!b.object) return;
    btRigidBody& o = *b.object;
    if (b.kind == BodyKind::Dynamic && !b.single) {
        Rigidbody& rb = *b.rigidbody;
        // Written only when something was gathered: a resting world leaves its Rigidbodies alone.
        if (!sameBits(rb.force_, Vec3{}) || !sameBits(rb.torque_, Vec3{})) {
            if (!rb.isKinematic) {
                o.applyCentralForce(toBt(rb.force_));
                o.applyTorque(toBt(rb.torque_));
                // Bullet does not integrate sleeping bodies, and applying a force does not wake
                // one.
                o.activate(true);
            }
            rb.force_ = rb.torque_ = {};
        }
        // Both values are taken before the simulation runs and after the wake-up above, so a body
        // woken by a push counts as active.
        b.stepVelocity = o.getLinearVelocity();
        b.activeBeforeStep = o.isActive();
    }
    if (o.isActive()) markFresh(b);  // Bullet looks at its contacts in this step
}

void WorldImpl::writeBack() {
    for (auto& bp : bodies) {
        Body& b = *bp;
        // The rest are placed from their transforms, so writing their poses back would turn that
        // direction round.
        if (!b.object || b.single || b.kind != BodyKind::Dynamic) continue;
        // A body that fell asleep in this step still moved in it.
        if (!b.object->isActive() && !b.activeBeforeStep) continue;
        const btTransform& w = b.object->getWorldTransform();
        Transform& t = b.rigidbody->transform();
        t.setPosition(fromBt(w.getOrigin()));
        t.setRotation(fromBt(w.getRotation()));
        // Read back from the transform rather than from Bullet, because setting a world pose can
        // round it and pushPose compares exactly.
        b.pushedPosition = t.position();
        b.pushedRotation = t.rotation();
        // Taken after both writes; otherwise the next sync would take them for a move made by
        // code.
        b.poseStamp = poseStampOf(b);
    }
}

}  // namespace engine::detail
