// explosionForce — on an explosion effect: turns it, plays a random blast sound, pushes every rigid body within
// its radius away and sends "Damage" up from everything it touches; the effect removes itself after waitTime.
#pragma once
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/behaviour.h"

namespace game {

class explosionForce : public engine::Behaviour {
public:
    // Scene data
    float radius = 5.f;
    float power = 200.f;
    float waitTime = 5.f;                                   // seconds until the effect object goes
    float damage = 150.f;                                   // sent with "Damage"
    engine::pool::Vector<engine::ClipAsset> explodeSounds;  // at least two; pooled, as every blast copies them
    engine::Vec3 myrotation;                                // Euler degrees

    static void describe(engine::TypeBuilder<explosionForce>& type);

private:
    void onStart() override;
    void playBlast();

    engine::Ref<engine::AudioSource> myaudio;
};

}  // namespace game
