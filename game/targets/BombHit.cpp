/*
 * Hands a bomb's contacts to targets::bombImpact together with the sound, the effect and the level
 * found in onStart, and records a hit when that call returns true.
 */
#include "game/targets/BombHit.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/level/GamePlay.h"
#include "game/targets/bomb_impact.h"

namespace game {

void BombHit::describe(engine::TypeBuilder<BombHit>& type) {
    type.field("bombhit", &BombHit::bombhit)
        .field("particleSystem", &BombHit::particleSystem)
        .field("game", &BombHit::game)
        .field("value", &BombHit::value);
}

void BombHit::onStart() {
    game = GamePlay::find(engine());
    value = false;
}

void BombHit::onContact(const engine::Contact& contact) {
    // A false result leaves value alone, so such a contact does not make hasHit() true.
    if (!targets::bombImpact(*this, contact, particleSystem, bombhit, game.get())) return;
    value = true;
    engine::log::debug("{}: bomb hit", object().name());
}

}  // namespace game
