// The targets' access to scene data and to the level: the engine's checked accessors (frame steps ask for
// Report::once) and the lookups tanks and aircraft share.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/scene/checked.h"

namespace game {
class GamePlay;
class playercontroller;
}  // namespace game

namespace game::targets {

using namespace engine::checked;  // at, live, liveAt, report…, who

/// The level controller of the loaded scene (GamePlay.instance, else the one in the scene), or null.
GamePlay* levelController(const engine::Behaviour& caller);
/// The level controller; without one CALLER logs that STEP was skipped.
GamePlay* levelControllerFor(const engine::Behaviour& caller, std::string_view step);
/// The player controller of the scene, or null.
playercontroller* findPlayerController(const engine::Behaviour& caller);

/// Activates entry 0 of the selected level's Spawner.planes when KILLS has reached that spawner's activeAfter.
void releaseReserve(const engine::Behaviour& caller, const GamePlay& game, int32_t kills);

}  // namespace game::targets
