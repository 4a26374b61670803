/*
 * Turns the first Destroyed call on a target into level bookkeeping: a kill or a wrong-target
 * report, the release of further aircraft, a count for the formation's destroyer and the removal
 * of the marker. onStart looks up these collaborators, and onFrame ties the marker's visibility to
 * the action camera. A collaborator that cannot be found skips its own step and leaves the others
 * to run.
 */
#include "game/targets/JetHit.h"

#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/level/GamePlay.h"
#include "game/level/Spawner.h"
#include "game/player/destroyer.h"
#include "game/player/playercontroller.h"

namespace game {

void JetHit::describe(engine::TypeBuilder<JetHit>& type) {
    type.field("game", &JetHit::game)
        .field("CivilianJet", &JetHit::CivilianJet)
        .field("spliner", &JetHit::spliner)
        .field("playercontroller", &JetHit::playercontroller)
        .field("targetMarker", &JetHit::targetMarker)
        .field("planeActivator", &JetHit::planeActivator)
        .field("counter", &JetHit::counter)
        .field("activePlanes", &JetHit::activePlanes)
        .field("failer", &JetHit::failer)
        .field("destroyer", &JetHit::destroyer)
        .field("particleSystems", &JetHit::particleSystems)
        .method("Destroyed", &JetHit::Destroyed);
}

void JetHit::onStart() {
    playercontroller = engine().findObjectOfType<game::playercontroller>(true);
    destroyer = object().getComponentInParent<game::destroyer>();
    if (auto* marker = object().getComponentInParent<engine::TargetMarker>()) targetMarker = marker;
    game = GamePlay::find(engine());
}

void JetHit::onFrame() {
    engine::TargetMarker* marker = targetMarker.get();
    if (!marker) return;
    if (game::playercontroller* pc = checked::live(playercontroller, *this)) marker->setEnabled(!pc->actionCamera);
}

void JetHit::Destroyed() {
    // The rocket reports every contact; one aircraft is one kill however many of its colliders it touched.
    if (destroyed_) return;
    // Set before anything is reported, so a call that arrives while these steps run already stops
    // at the guard.
    destroyed_ = true;

    if (engine::ParticleEffect* effect = particleSystems.get()) effect->play();

    GamePlay* level = game ? game.get() : GamePlay::findFor(*this, "the destruction report");
    if (level) {
        if (CivilianJet)
            level->WrongTarget();
        else
            level->UpdateKills();
    }

    // Has to stay below UpdateKills: releaseReserve is handed jetShot afterwards, whereas
    // TankAi::Destroyed makes the two calls in the opposite order. A civilian gets here too, after
    // WrongTarget.
    if (planeActivator) {
        // Aircraft compare the kills including their own.
        if (level)
            if (Spawner* spawner = level->levelSpawner(*this)) spawner->releaseReserve(level->jetShot);
    } else {
        // These groups wake even when no level was found.
        for (const auto& group : activePlanes)
            if (engine::SceneObject* g = group.get()) g->setActive(true);
    }

    if (game::destroyer* remover = destroyer.get()) remover->counterCalculate();

    if (engine::TargetMarker* marker = targetMarker.get()) {
        marker->setEnabled(false);  // gone at once, not only at the end of the frame
        engine().destroy(*marker);
    }
}

}  // namespace game
