/*
 * Carries out a bomb's impact in one pass: filter by tag, release the effect, damage the player,
 * play the sound, schedule removal. A missing effect, controller or audio source skips just its
 * own step, and the bomb is still removed.
 */
#include "game/targets/bomb_impact.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "game/checked.h"
#include "game/level/GamePlay.h"

namespace game::targets {

bool bombImpact(engine::Behaviour& bomb, const engine::Contact& contact,
                const engine::Ref<engine::ParticleEffect>& effect, const engine::ClipAsset& sound, GamePlay* game) {
    engine::SceneObject* other = contact.other.get();
    engine::log::debug("{}: bomb touched {} (tag {})", bomb.object().name(), other ? other->name() : "(gone)",
                       contact.otherTag);
    // Tests the tag held by the contact, so it works even when the other object is gone. Returning
    // here leaves the bomb flying.
    if (contact.otherTag == "plane") return false;

    if (engine::ParticleEffect* particles = checked::live(effect, bomb)) {
        engine::SceneObject& holder = particles->object();
        // The effect stays where the bomb hit while the bomb itself goes.
        if (&holder != &bomb.object()) holder.setParent(nullptr, true);
        holder.setActive(true);
        particles->play();
    }

    // A null controller from the caller is looked up once more before damage and sound are given
    // up.
    if (!game) game = GamePlay::findFor(bomb, "the bomb's damage");
    if (game) {
        game->DamagePlayer();
        if (engine::AudioSource* audio = checked::live(game->audios, *game)) {
            audio->stop();
            // A blend of 0 makes the sound non-positional, equally loud at any distance.
            audio->spatialBlend = 0.f;
            audio->setVolume(1.f);
            audio->playOneShot(sound);
        }
    }

    bomb.engine().destroy(bomb.object(), kBombRemoval);
    return true;
}

}  // namespace game::targets
