// The physics world service: rigid bodies and colliders on Bullet, stepped once per fixed step, with
// a 32 × 32 layer collision matrix, ray casts, overlap tests, and contact and trigger events.
//
// Create one after the engine and destroy it before the engine (declare it after the Engine):
//     engine::Engine engine;  engine::PhysicsWorld physics(engine);
// Components find it with engine().service<PhysicsWorld>().
//
// Events: a pair of colliders that starts touching (a contact point at or within a small margin) sends
// onContact, or onTrigger when either is a trigger, to every enabled behaviour of both colliders' objects
// (and of the objects of the Rigidbodies they move with, when those differ); a trigger pair that stops
// touching sends onTriggerExit the same way. A pair whose collider left the world (disabled, deactivated,
// removed) ends silently. Contacts need a dynamic body on one side; triggers need a Rigidbody or a mover on
// one side. Static colliders never meet each other. Pairs of a Rigidbody's colliders are filtered by the
// Rigidbody object's layer; queries test each collider's own layer.
//
// Queries see bodies as of the last physics step, plus everything added, removed or rebuilt since;
// call syncTransforms() first to make them see transforms moved by code since that step.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/engine.h"
#include "engine/scene/ref.h"
#include "engine/scene/registry.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterMover;
namespace detail {
struct WorldImpl;
}  // namespace detail

/// Every layer.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
/// The layer that ray casts leave out unless asked.
inline constexpr int32_t kIgnoreRaycastLayer = 2;
/// Every layer but kIgnoreRaycastLayer: the default of ray casts.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
/// The mask of one layer.
constexpr uint32_t layerBit(int32_t layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

/// What a ray met.
struct RaycastHit {
    Vec3 point;            // where the ray met the surface
    Vec3 normal;           // the surface's outward normal there
    float distance = 0.f;  // from the ray's origin
    Ref<Collider> collider;
    Ref<SceneObject> object;   // the collider's object
    Ref<Rigidbody> rigidbody;  // the body the collider moves with; empty when static

    static void describe(TypeBuilder<RaycastHit>& type);
};

class PhysicsWorld : public FrameService {
public:
    /// Joins ENGINE's frame as its PhysicsWorld, taking in the colliders and bodies already active.
    explicit PhysicsWorld(Engine& engine);
    /// Leaves the frame; components still alive forget the world.
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Acceleration of every body that uses gravity; (0, −9.81, 0) at first.
    Vec3 gravity() const;
    /// Changes it for every body, waking them.
    void setGravity(Vec3 g);

    /// Lets layers A and B collide (and meet in triggers) or not; both start colliding with every layer.
    void setLayerCollision(int32_t a, int32_t b, bool collide);
    /// True when layers A and B collide (false for a layer outside 0..31).
    bool layersCollide(int32_t a, int32_t b) const;
    /// Takes SETTINGS' gravity and layer collision matrix.
    void apply(const ScenePhysics& settings);

    /// The nearest collider on a layer in LAYERMASK along the ray from ORIGIN in DIRECTION (normalised here)
    /// within MAXDISTANCE; triggers only when HITTRIGGERS. A collider the ray starts inside is not met.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
    /// Every collider the ray meets, once each, nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
    /// Every collider on a layer in LAYERMASK whose volume meets the sphere, once per collider (an object
    /// with two colliders inside is listed twice); triggers only when HITTRIGGERS.
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, uint32_t layerMask = kAllLayers,
                                         bool hitTriggers = false);
    /// The same into FOUND (emptied first), whose storage is reused: for queries made during play.
    void overlapSphere(Vec3 centre, float radius, pool::Vector<Collider*>& found, uint32_t layerMask = kAllLayers,
                       bool hitTriggers = false);
    /// Pushes every transform moved by code since the last step into the world now.
    void syncTransforms();

    /// Bodies in the world (a Rigidbody's compound counts once), for tests and diagnostics.
    size_t bodyCount() const;
    /// The engine this world belongs to.
    Engine& engine() const { return engine_; }

    /// One fixed step: pushes moved transforms and gathered forces in, steps Bullet, writes dynamic poses back.
    void physicsStep(Engine& engine, float step) override;
    /// Delivers the contact and trigger events of the step just taken.
    void physicsEvents(Engine& engine) override;
    /// The new scene's own physics settings take over.
    void sceneChanged(Engine& engine) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterMover;

    detail::WorldImpl& impl() { return *impl_; }

    Engine& engine_;
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace engine
