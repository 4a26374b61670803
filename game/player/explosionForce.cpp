/*
 * Runs an explosion once, when its object starts: sets the rotation, schedules the removal, plays
 * a sound, then pushes and damages what the blast sphere overlaps. The sound comes before the
 * physics work, so a missing physics world still leaves a blast that is heard and goes away.
 */
#include "game/player/explosionForce.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void explosionForce::describe(engine::TypeBuilder<explosionForce>& type) {
    type.field("radius", &explosionForce::radius)
        .field("power", &explosionForce::power)
        .field("waitTime", &explosionForce::waitTime)
        .field("damage", &explosionForce::damage)
        .field("myaudio", &explosionForce::myaudio)
        .field("explodeSounds", &explosionForce::explodeSounds)
        .field("myrotation", &explosionForce::myrotation);
}

void explosionForce::onStart() {
    transform().setRotation(engine::Quat::euler(myrotation));
    myaudio = getComponent<engine::AudioSource>();
    engine().destroy(object(), waitTime);
    playBlast();

    auto* world = engine().service<engine::PhysicsWorld>();
    if (!world) {
        checked::reportMissing(*this, radius, "physics world for the blast");
        return;
    }
    const engine::Vec3 centre = transform().position();
    // Handles, because a "Damage" receiver may remove things while the list is walked. Pooled lists: a blast
    // comes with every hit.
    engine::pool::Vector<engine::Collider*> found;
    world->overlapSphere(centre, radius, found, engine::kAllLayers, true);
    engine::pool::Vector<engine::Ref<engine::Collider>> touched(found.begin(), found.end());
    for (const auto& ref : touched) {
        engine::Collider* c = ref.get();
        if (!c) continue;
        if (auto* body = c->object().getComponent<engine::Rigidbody>())
            body->addExplosionForce(power, centre, radius, 3.f);
        // Sent per collider, not per object: an object with two colliders inside the sphere gets
        // the message twice, 300 in all at damage 150.
        c->object().sendMessageUpwards("Damage", damage);
    }
}

void explosionForce::playBlast() {
    engine::AudioSource* source = checked::live(myaudio, *this);
    const int32_t a = engine::random().range(1, static_cast<int32_t>(explodeSounds.size()));
    // An index outside the list gives null, and the blast then stays silent.
    const engine::ClipAsset* pick = checked::at(explodeSounds, a, *this);
    if (!source || !pick) return;
    // A copy, because pick points into the slot that the swap below overwrites.
    const engine::ClipAsset played = *pick;
    source->clip = played;
    // Varies the pitch between 0.9 and 1.0 so that repeated blasts differ.
    source->pitch = 0.9f + engine::random().value() * 0.1f;
    source->playOneShot(played);
    // The sound just played moves to slot 0, which is never drawn.
    explodeSounds[static_cast<size_t>(a)] = explodeSounds[0];
    explodeSounds[0] = played;
}

}  // namespace game
