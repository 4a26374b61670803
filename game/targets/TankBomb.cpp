/*
 * Pushes a shell through its Rigidbody until the first contact, which damages the player, places
 * the explosion and removes the shell. The level found in onStart is looked up again on contact if
 * that reference is empty.
 */
#include "game/targets/TankBomb.h"

#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/level/GamePlay.h"

namespace game {

void TankBomb::describe(engine::TypeBuilder<TankBomb>& type) {
    type.field("speed", &TankBomb::speed)
        .field("newbomb", &TankBomb::newbomb)
        .field("game", &TankBomb::game)
        .field("explosion", &TankBomb::explosion);
}

void TankBomb::onStart() {
    game = GamePlay::find(engine());
    newbomb = getComponent<engine::Rigidbody>();
    if (!newbomb) checked::reportMissing(*this, newbomb, "Rigidbody on the shell");
}

void TankBomb::onFrame() {
    if (engine::Rigidbody* body = newbomb.get()) body->addForce(transform().forward() * speed);
}

// The contact's details are ignored, so hitting anything at all causes the damage.
void TankBomb::onContact(const engine::Contact&) {
    if (hit_) return;
    hit_ = true;
    GamePlay* level = game ? game.get() : GamePlay::findFor(*this, "the shell's damage");
    if (level) level->DamagePlayers();
    // A missing effect is skipped, and the shell is still removed.
    if (engine::SceneObject* effect = checked::live(explosion, *this))
        engine().instantiate(*effect, transform().position(), engine::Quat::identity());
    engine().destroy(object());
}

}  // namespace game
