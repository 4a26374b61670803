// A particle effect: particles emitted from its object at a rate (and in a burst when it starts), flying out
// in a cone around its forward axis under gravity, fading from the start to the end colour; the desktop
// draws them as camera-facing squares. Particles live in a fixed-capacity array: nothing is allocated per frame.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/scene/behaviour.h"

namespace engine {

/// One live particle.
struct Particle {
    Vec3 position;  // world space (or local to the effect when not simulated in world space)
    Vec3 velocity;
    Color colour;
    float size = 1.f;
    float age = 0.f;
    float lifetime = 1.f;
};

class ParticleEffect : public Behaviour {
public:
    /// An effect with its own random sequence.
    ParticleEffect();

    // Scene data
    float duration = 5.f;  // seconds of emission per cycle
    bool looping = true;
    bool playOnAwake = true;    // plays each time it becomes active
    float emissionRate = 10.f;  // particles per second while emitting
    int32_t burstCount = 0;     // particles emitted at once when it starts playing
    float startLifetime = 5.f;
    float startSpeed = 5.f;
    float startSize = 1.f;
    Color startColour = Color::white();
    Color endColour = Color::white();  // reached at the end of each particle's life
    float gravity = 0.f;               // multiples of 9.81 units/s² downwards
    float spreadAngle = 25.f;          // half-angle of the emission cone around forward, degrees
    float shapeRadius = 0.f;           // particles start anywhere within this sphere
    int32_t maxParticles = 1000;
    bool worldSpace = true;  // particles stay where they were emitted when the object moves

    /// Starts (or restarts) emitting: the cycle begins again and the burst goes out.
    void play();
    /// Stops emitting; particles already out live on.
    void stop();
    /// Emits COUNT particles at once, playing or not; a negative count is logged and ignored.
    void emit(int32_t count);
    /// Removes every live particle.
    void clear();
    /// True while emitting or while any particle lives.
    bool isPlaying() const { return emitting_ || alive_ > 0; }
    /// True while emitting.
    bool isEmitting() const { return emitting_; }
    /// Number of live particles.
    size_t particleCount() const { return alive_; }
    /// The live particles.
    std::span<const Particle> particles() const { return {particles_.data(), alive_}; }
    /// Advances the particles and the emission by DT seconds (the frame step does this with scaled time).
    void simulate(float dt);

    /// The fields and methods scene files and calls by name see.

    static void describe(TypeBuilder<ParticleEffect>& type);

    static constexpr int32_t kCapacityLimit = 100000;

private:
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    bool reserve();
    void spawn(int32_t count);

    pool::Vector<Particle> particles_;  // sized once to maxParticles; the first alive_ are live
    size_t alive_ = 0;
    bool emitting_ = false;
    float cycleTime_ = 0.f;
    float emitDebt_ = 0.f;  // fractional particles owed by the emission rate
    Random rng_;
    int32_t reportedMax_ = 0;  // a bad maxParticles value already logged
    bool reportedLifetime_ = false;
};

}  // namespace engine
