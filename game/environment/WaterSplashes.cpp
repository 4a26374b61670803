/*
 * Reacts to a trigger contact with an object tagged Water by playing one sound and starting each
 * live effect of the list, after taking it off its parent. Destry is the matching clean-up, called
 * from outside, and also removes the enemy effect, which is not played here.
 */
#include "game/environment/WaterSplashes.h"

#include "engine/physics/collider.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void WaterSplashes::describe(engine::TypeBuilder<WaterSplashes>& type) {
    type.field("waterSplashes", &WaterSplashes::waterSplashes)
        .field("waterSplashesEnemy", &WaterSplashes::waterSplashesEnemy)
        .field("shotSplashes", &WaterSplashes::shotSplashes)
        .field("audioSource", &WaterSplashes::audioSource)
        .field("audioClip", &WaterSplashes::audioClip)
        .method("Destry", &WaterSplashes::Destry);
}

void WaterSplashes::onTrigger(const engine::Collider& other) {
    if (!other.object().compareTag("Water")) return;
    if (engine::AudioSource* source = checked::live(audioSource, *this)) source->playOneShot(audioClip);
    for (size_t i = 0; i < waterSplashes.size(); ++i) {
        engine::ParticleEffect* effect = checked::liveAt(waterSplashes, static_cast<int64_t>(i), *this);
        if (!effect) continue;
        // Nothing here attaches the effect again, so a later contact replays it where the first
        // one left it.
        effect->object().setParent(nullptr, true);
        effect->play();
    }
}

// Detached effects no longer go down with their former parent, so each is destroyed on its own.
void WaterSplashes::Destry() {
    constexpr float kLinger = 7.f;
    for (size_t i = 0; i < waterSplashes.size(); ++i)
        if (engine::ParticleEffect* effect = checked::liveAt(waterSplashes, static_cast<int64_t>(i), *this))
            engine().destroy(effect->object(), kLinger);
    if (engine::ParticleEffect* enemy = checked::live(waterSplashesEnemy, *this))
        engine().destroy(enemy->object(), kLinger);
}

}  // namespace game
