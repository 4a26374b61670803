// TankBomb — a tank's shell: pushed forward every frame; its first contact with anything lowers the player's
// health bar, leaves an explosion and removes the shell.
#pragma once
#include "engine/physics/rigidbody.h"
#include "engine/scene/behaviour.h"

namespace game {

class GamePlay;

class TankBomb : public engine::Behaviour {
public:
    // Scene data
    float speed = 0.f;                           // force added each frame along the shell's forward
    engine::Ref<engine::SceneObject> explosion;  // effect template left where the shell hits

    static void describe(engine::TypeBuilder<TankBomb>& type);

private:
    void onStart() override;
    void onFrame() override;
    void onContact(const engine::Contact& contact) override;

    engine::Ref<engine::Rigidbody> newbomb;
    engine::Ref<GamePlay> game;
    bool hit_ = false;  // the shell explodes once, however many contacts its last step had
};

}  // namespace game
