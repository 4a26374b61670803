// BombHit — a bomb that falls by physics alone; any contact but an aircraft damages the player.
#pragma once
#include "engine/physics/contact.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/behaviour.h"

namespace game {

class GamePlay;

class BombHit : public engine::Behaviour {
public:
    // Scene data
    engine::ClipAsset bombhit;                           // impact sound
    engine::Ref<engine::ParticleEffect> particleSystem;  // impact effect, a child of the bomb

    /// True once the bomb has hit something.
    bool hasHit() const { return value; }

    static void describe(engine::TypeBuilder<BombHit>& type);

private:
    void onStart() override;
    void onContact(const engine::Contact& contact) override;

    engine::Ref<GamePlay> game;
    bool value = false;
};

}  // namespace game
