// WaterSplashes — a splash (sound and particle effects) when its object enters the water. The effects leave
// their parent when they start, so they stay behind where the object met the water.
#pragma once
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/behaviour.h"

namespace game {

class WaterSplashes : public engine::Behaviour {
public:
    // Scene data
    std::vector<engine::Ref<engine::ParticleEffect>> waterSplashes;  // played on each water contact
    engine::Ref<engine::ParticleEffect> waterSplashesEnemy;          // only removed by Destry
    engine::Ref<engine::SceneObject> shotSplashes;                   // not read
    engine::Ref<engine::AudioSource> audioSource;
    engine::ClipAsset audioClip;

    /// Removes the splash effects' objects 7 s from now (bound to a scene or animation event).
    void Destry();

    static void describe(engine::TypeBuilder<WaterSplashes>& type);

private:
    void onTrigger(const engine::Collider& other) override;
};

}  // namespace game
