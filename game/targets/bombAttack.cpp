/*
 * Moves a guided bomb towards its hit point frame by frame and passes contacts to the shared
 * bombImpact. The level controller is looked up once at start; if that finds none, bombImpact
 * searches again.
 */
#include "game/targets/bombAttack.h"

#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/level/GamePlay.h"
#include "game/targets/bomb_impact.h"

namespace game {

void bombAttack::describe(engine::TypeBuilder<bombAttack>& type) {
    type.field("bombhit", &bombAttack::bombhit)
        .field("particleSystem", &bombAttack::particleSystem)
        .field("game", &bombAttack::game)
        .field("value", &bombAttack::value)
        .field("hitPOint", &bombAttack::hitPOint)
        .field("speed", &bombAttack::speed);
}

void bombAttack::onStart() {
    game = GamePlay::find(engine());
}

void bombAttack::onFrame() {
    if (!value) return;
    engine::SceneObject* target = checked::live(hitPOint, *this);
    if (!target) return;
    // The target's position is read afresh, so a moving hit point is followed. At speed 30 and a
    // 0.02 s frame the step is 0.6 units.
    transform().setPosition(
        engine::moveTowards(transform().position(), target->transform().position(), speed * time().deltaTime()));
}

void bombAttack::onContact(const engine::Contact& contact) {
    targets::bombImpact(*this, contact, particleSystem, bombhit, game.get());
}

}  // namespace game
