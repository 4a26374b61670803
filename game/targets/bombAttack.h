// bombAttack — a bomb that, once guided, flies straight to its hit point; any contact but an aircraft damages
// the player.
#pragma once
#include "engine/physics/contact.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/behaviour.h"

namespace game {

class GamePlay;

class bombAttack : public engine::Behaviour {
public:
    // Scene data
    engine::ClipAsset bombhit;                           // impact sound
    engine::Ref<engine::ParticleEffect> particleSystem;  // impact effect, a child of the bomb
    bool value = false;                                  // guided
    engine::Ref<engine::SceneObject> hitPOint;           // the guided bomb's destination
    float speed = 0.f;                                   // guided speed, units per second

    static void describe(engine::TypeBuilder<bombAttack>& type);

private:
    void onStart() override;
    void onFrame() override;
    void onContact(const engine::Contact& contact) override;

    engine::Ref<GamePlay> game;
};

}  // namespace game
