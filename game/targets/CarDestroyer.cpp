#include "game/targets/CarDestroyer.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/level/GamePlay.h"
#include "game/targets/JetHit.h"
#include "game/targets/TankAi.h"

namespace game {

void CarDestroyer::onContact(const engine::Contact& contact) {
    if (engine::SceneObject* other = contact.other.get()) reached(*other);
}

void CarDestroyer::onTrigger(const engine::Collider& other) {
    reached(other.object());
}

void CarDestroyer::fail(const engine::SceneObject& escaped) {
    engine::log::info("{}: {} got through", checked::who(*this), escaped.path());
    if (GamePlay* game = GamePlay::instance.get())
        game->LevelFailed();
    else
        engine::log::error("{}: GamePlay.instance is not set; the failed end is skipped", checked::who(*this));
}

void CarDestroyer::reached(engine::SceneObject& other) {
    engine::SceneObject* vehicle = other.parent();
    // A vehicle already on its way out has been dealt with; its other colliders must not fail the level again.
    if (other.removing() || (vehicle && vehicle->removing())) return;

    // A wreck that has already reported its destruction no longer counts as an escape.
    const JetHit* jet = other.getComponent<JetHit>();
    const bool hostileJet = jet && !jet->CivilianJet && !jet->failer && !jet->destroyed();
    const TankAi* tank = other.getComponent<TankAi>();
    const bool liveTank = tank && !tank->destroyed();
    if (hostileJet) fail(other);
    if (liveTank) fail(other);  // an object carrying both fails twice, as each report would

    if (vehicle) engine().destroy(*vehicle);
}

}  // namespace game
