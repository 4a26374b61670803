// What a bomb does when it hits (guided or falling alike): its effect stays behind, the health bar drops, the hit
// sound plays, and the bomb goes 4 s later. Aircraft ("plane") are not hit.
#pragma once
#include "engine/physics/contact.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/asset.h"
#include "engine/scene/behaviour.h"

namespace game {
class GamePlay;
}

namespace game::targets {

/// Seconds a bomb lives after an impact.
inline constexpr float kBombRemoval = 4.f;

/// Runs BOMB's impact on CONTACT (EFFECT is its own field); false when the contact was with an aircraft.
bool bombImpact(engine::Behaviour& bomb, const engine::Contact& contact,
                const engine::Ref<engine::ParticleEffect>& effect, const engine::ClipAsset& sound, GamePlay* game);

}  // namespace game::targets
