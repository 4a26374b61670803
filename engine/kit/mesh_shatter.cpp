/*
 * A blast runs in a fixed order: explode() measures the target and picks a material while its
 * renderers are still on, then hides it, checks the fields and calls throwPiece() once per piece.
 * Each piece is a physics body with a separate drawn box as its child. Removal is left to a timer
 * set at the throw, so pieces_ serves just the shrinking in onFrame() and the count in
 * debrisAlive().
 */
#include "engine/kit/mesh_shatter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {

// The messages in checkFields() and the field's comment in the header spell this limit out as 256,
// so change them together.
constexpr int32_t kMaxDebris = 256;
constexpr float kMaxSpin = 12.f;  // radians per second

}  // namespace

// explode is overloaded, so the cast is needed to pick the version that takes a handle.
void MeshShatter::describe(TypeBuilder<MeshShatter>& type) {
    type.field("debrisCount", &MeshShatter::debrisCount)
        .field("debrisSize", &MeshShatter::debrisSize)
        .field("debrisSpread", &MeshShatter::debrisSpread)
        .field("force", &MeshShatter::force)
        .field("radius", &MeshShatter::radius)
        .field("upwardsModifier", &MeshShatter::upwardsModifier)
        .field("lifetime", &MeshShatter::lifetime)
        .field("fadeTime", &MeshShatter::fadeTime)
        .field("debrisLayer", &MeshShatter::debrisLayer)
        .method("explode", static_cast<void (MeshShatter::*)(Ref<SceneObject>)>(&MeshShatter::explode));
}

// Registration is tried here and nowhere else in this class, so one that was refused does not take
// over by itself when the shared one goes.
void MeshShatter::onEnable() {
    if (!instance) {
        instance = Ref<MeshShatter>(this);
    } else if (instance.get() != this) {
        log::error("{}: MeshShatter: {} is already the shared one; this one stays unregistered", object().path(),
                   instance->object().path());
    }
}

void MeshShatter::onDisable() {
    // The comparison keeps a refused second MeshShatter from clearing the registration of the
    // first.
    if (instance.get() == this) instance.reset();
}

size_t MeshShatter::debrisAlive() const {
    // Tests the handles rather than taking the list's size, because a removed piece keeps its
    // entry until the next onFrame().
    return static_cast<size_t>(std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.root; }));
}

// Stops at the first bad field, so a call logs one line at most. The isfinite tests turn away
// infinity, which would pass a plain lower bound.
bool MeshShatter::checkFields() const {
    auto bad = [&](const char* field, float value, const char* rule) {
        log::error("{}: MeshShatter: {} is {}, {}; no debris thrown", object().path(), field, value, rule);
        return false;
    };
    if (debrisCount < 0 || debrisCount > kMaxDebris)
        return bad("debrisCount", static_cast<float>(debrisCount), "outside 0..256");
    if (!(std::isfinite(debrisSize) && debrisSize > 0.f)) return bad("debrisSize", debrisSize, "not above 0");
    if (!(std::isfinite(debrisSpread) && debrisSpread >= 0.f)) return bad("debrisSpread", debrisSpread, "below 0");
    if (!std::isfinite(force)) return bad("force", force, "not a number");
    if (!(std::isfinite(radius) && radius >= 0.f)) return bad("radius", radius, "below 0");
    if (!std::isfinite(upwardsModifier)) return bad("upwardsModifier", upwardsModifier, "not a number");
    if (!(std::isfinite(lifetime) && lifetime >= 0.f)) return bad("lifetime", lifetime, "below 0");
    if (!(std::isfinite(fadeTime) && fadeTime >= 0.f)) return bad("fadeTime", fadeTime, "below 0");
    if (debrisLayer < 0 || debrisLayer > 31)
        return bad("debrisLayer", static_cast<float>(debrisLayer), "outside 0..31");
    return true;
}

void MeshShatter::explode(Ref<SceneObject> target) {
    if (!target) {
        log::error("{}: MeshShatter: explode was given no object (or one already removed)", object().path());
        return;
    }
    explode(*target);
}

void MeshShatter::explode(SceneObject& target) {
    pool::Vector<Renderer*> renderers;  // a blast with every hit: pooled
    target.getComponentsInChildren<Renderer>(renderers, true);
    // Looks at the enabled flags alone, not at whether the objects are active. A target without
    // any renderer passes this test and takes the debrisSpread fallback below.
    const bool shown = std::any_of(renderers.begin(), renderers.end(), [](Renderer* r) { return r->enabled(); });
    if (!renderers.empty() && !shown) return;  // exploded before (or hidden on purpose): nothing left to break

    MaterialPtr material;
    bool bounded = false;
    Vec3 lo{}, hi{};
    for (Renderer* r : renderers) {
        // Stands before the visibility test, so even a disabled renderer can supply the material;
        // the first one found is kept.
        if (!material && r->materialCount() > 0) material = r->sharedMaterial();
        if (!r->enabled() || !r->object().activeInHierarchy()) continue;
        const std::shared_ptr<const Mesh> mesh = r->mesh();
        if (!mesh || mesh->positions.empty()) continue;
        const Transform& t = r->object().transform();
        const MeshBounds& b = mesh->bounds;
        // The bits of corner pick min or max per axis: 5 is binary 101, so max x, min y, max z.
        // All eight are needed, since under rotation any corner may be the outermost in world
        // space.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                             corner & 4 ? b.max.z : b.min.z};
            const Vec3 w = t.transformPoint(local);
            // The first corner seeds both ends; starting from the zero vectors would stretch the
            // box to take in the world origin.
            if (!bounded) {
                lo = hi = w;
                bounded = true;
            }
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
    }

    // Must follow the bounds loop, which skips disabled renderers. It is also what makes a second
    // explode() on the same target return early.
    for (Renderer* r : renderers) r->setEnabled(false);
    pool::Vector<Collider*> colliders;
    target.getComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders) c->setEnabled(false);

    // Comes after the hiding, so with a bad field or a count of 0 the target still disappears,
    // just without pieces.
    if (!checkFields() || debrisCount == 0) return;
    if (!engine().service<PhysicsWorld>()) {
        log::error("{}: MeshShatter: no physics world; {} is hidden but throws no debris", object().path(),
                   target.path());
        return;
    }
    // Corners (0,0,0) and (2,4,2) give centre (1,2,1) and half extents (1,2,1).
    const Vec3 centre = bounded ? (lo + hi) * 0.5f : target.transform().position();
    const Vec3 half = bounded ? (hi - lo) * 0.5f : Vec3::one() * debrisSpread;
    Scene& scene = target.scene().live() ? target.scene() : engine().activeScene();
    pieces_.reserve(pieces_.size() + static_cast<size_t>(debrisCount));
    for (int32_t i = 0; i < debrisCount; ++i) throwPiece(scene, target, centre, half, material);
}

void MeshShatter::throwPiece(Scene& scene, const SceneObject& target, Vec3 centre, Vec3 half, MaterialPtr material) {
    Random& rng = random();
    // Kept whole inside the bounds where they are big enough to hold a piece.
    const float inset = debrisSize * 0.5f;
    // With debrisSize 0.4 the inset is 0.2: a half extent of 1 leaves 0.8 to scatter in, while one
    // of 0.1 is clamped to 0 and the piece starts level with the centre on that axis.
    const Vec3 room{std::max(half.x - inset, 0.f), std::max(half.y - inset, 0.f), std::max(half.z - inset, 0.f)};
    const Vec3 at =
        centre + Vec3{room.x * rng.range(-1.f, 1.f), room.y * rng.range(-1.f, 1.f), room.z * rng.range(-1.f, 1.f)};

    SceneObject& root = scene.createObject(target.name() + " debris");
    root.setLayer(debrisLayer);
    root.transform().setPosition(at);
    root.transform().setRotation(Quat::euler(rng.range(0.f, 360.f), rng.range(0.f, 360.f), rng.range(0.f, 360.f)));
    root.addComponent<BoxCollider>().size = Vec3::one() * debrisSize;
    auto& body = root.addComponent<Rigidbody>();

    SceneObject& shape = scene.createObject("Shape", &root);
    shape.setLayer(debrisLayer);
    shape.transform().setLocalScale(Vec3::one() * debrisSize);
    auto& renderer = shape.addComponent<MeshRenderer>();
    renderer.meshAsset.name = "box";
    if (material) renderer.setSharedMaterial(std::move(material));

    body.addExplosionForce(force, centre, radius, upwardsModifier, ForceMode::Impulse);
    // A random point in the unit sphere sets both axis and rate, so the spin stays within 12
    // radians per second, just under two turns.
    body.setAngularVelocity(rng.insideUnitSphere() * kMaxSpin);

    // With the defaults 3 and 2, shrinking starts 3 seconds after the throw and removal is due at
    // 5, when the scale reaches 0. Destroying the root is enough, as the shape is its child.
    engine().destroy(root, lifetime + fadeTime);
    pieces_.push_back(
        {Ref<SceneObject>(root), Ref<SceneObject>(shape), time().time() + lifetime, fadeTime, debrisSize});
}

// Only the drawn box shrinks: scaling the body would rebuild its collision shape every step.
void MeshShatter::onFrame() {
    if (pieces_.empty()) return;
    const double now = time().time();
    for (const Piece& p : pieces_) {
        SceneObject* shape = p.shape.get();
        if (!shape || now <= p.fadeStart) continue;
        // A fadeTime of 0 counts as fully faded, which avoids dividing by zero. With fadeStart 10,
        // fadeTime 2 and now 11, faded is 0.5 and a 0.4 box is drawn at 0.2.
        const float faded = p.fadeTime > 0.f ? static_cast<float>((now - p.fadeStart) / p.fadeTime) : 1.f;
        // The clamp holds the scale at 0 if a frame falls after the fade but before the removal;
        // below 0 the box would grow again, mirrored.
        shape->transform().setLocalScale(Vec3::one() * (p.size * std::max(1.f - faded, 0.f)));
    }
    std::erase_if(pieces_, [](const Piece& p) { return !p.root; });
}

}  // namespace engine
