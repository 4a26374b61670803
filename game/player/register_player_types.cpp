/*
 * Enters the player-side behaviours, from launcher and rocket to the player itself, into the
 * engine's registry, each under a string spelled like its class.
 */
#include "game/player/AnimationEvent.h"
#include "game/player/ControlSwapping.h"
#include "game/player/FollowRocket.h"
#include "game/player/RPG.h"
#include "game/player/Reload.h"
#include "game/player/TransformForward.h"
#include "game/player/destroyer.h"
#include "game/player/explosionForce.h"
#include "game/player/playercontroller.h"
#include "game/player/rocket.h"
#include "game/player/scope.h"
#include "game/player/weaponselector.h"
#include "game/register_game_types.h"

namespace game {

// The string is a separate literal from the template argument, so renaming a class leaves its
// registered name unchanged until the literal is edited too.
void registerPlayerTypes(engine::Registry& registry) {
    registry.add<RPG>("RPG");
    registry.add<rocket>("rocket");
    registry.add<AnimationEvent>("AnimationEvent");
    registry.add<FollowRocket>("FollowRocket");
    registry.add<playercontroller>("playercontroller");
    registry.add<ControlSwapping>("ControlSwapping");
    registry.add<Reload>("Reload");
    registry.add<scope>("scope");
    registry.add<explosionForce>("explosionForce");
    registry.add<TransformForward>("TransformForward");
    registry.add<destroyer>("destroyer");
    registry.add<weaponselector>("weaponselector");
}

}  // namespace game
