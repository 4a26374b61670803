/*
 * Makes the target behaviours known to the engine's registry under string names, together with the
 * state enumeration that TargetAi uses. Each class takes one include and one add call, so a new
 * behaviour needs both. The strings repeat the class names exactly, including the lower-case first
 * letters of bombAttack and rotate.
 */
#include "game/register_game_types.h"
#include "game/targets/BombHit.h"
#include "game/targets/CarDestroyer.h"
#include "game/targets/DropBombs.h"
#include "game/targets/JetHit.h"
#include "game/targets/Movement.h"
#include "game/targets/ObjUpDown.h"
#include "game/targets/ObjectPooling.h"
#include "game/targets/ObjectSpawner.h"
#include "game/targets/PathDefiner.h"
#include "game/targets/TankAi.h"
#include "game/targets/TankBomb.h"
#include "game/targets/TargetAi.h"
#include "game/targets/Waypoint.h"
#include "game/targets/bombAttack.h"
#include "game/targets/rotate.h"

namespace game {

void registerTargetTypes(engine::Registry& registry) {
    // Pairs each enumerator with its own spelling. A state added to TargetAi::State needs an entry
    // here as well as a case in TargetAi::StateChange, where an unlisted value does nothing.
    registry.enumeration<TargetAi::State>("TargetAi.State")
        .value("SIT", TargetAi::State::SIT)
        .value("IDLE", TargetAi::State::IDLE)
        .value("WALK", TargetAi::State::WALK)
        .value("RUN", TargetAi::State::RUN)
        .value("WAIT", TargetAi::State::WAIT)
        .value("DEATH", TargetAi::State::DEATH)
        .value("STAND", TargetAi::State::STAND)
        .value("WARM", TargetAi::State::WARM)
        .value("SLEEPING", TargetAi::State::SLEEPING)
        .value("LEAN", TargetAi::State::LEAN)
        .value("SITIDLE", TargetAi::State::SITIDLE)
        .value("SCARE", TargetAi::State::SCARE);
    registry.add<TargetAi>("TargetAi");
    registry.add<TankAi>("TankAi");
    registry.add<TankBomb>("TankBomb");
    registry.add<JetHit>("JetHit");
    registry.add<DropBombs>("DropBombs");
    registry.add<bombAttack>("bombAttack");
    registry.add<BombHit>("BombHit");
    registry.add<ObjectPooling>("ObjectPooling");
    registry.add<CarDestroyer>("CarDestroyer");
    // Waypoint declares no describe of its own, having no fields to register, and is added like
    // the rest.
    registry.add<Waypoint>("Waypoint");
    registry.add<PathDefiner>("PathDefiner");
    registry.add<ObjectSpawner>("ObjectSpawner");
    registry.add<ObjUpDown>("ObjUpDown");
    registry.add<Movement>("Movement");
    registry.add<rotate>("rotate");
}

}  // namespace game
