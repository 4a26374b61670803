/*
 * Runs a pool of particles through emission, ageing and motion. play, emit and the per-frame
 * simulate all create particles through spawn, which first has reserve fit the array to
 * maxParticles. The first alive_ entries are the live ones and the rest is free room. Within a
 * step emission comes before ageing, so a particle born in a step is also aged and moved by that
 * step's whole dt.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {
// Each effect draws from its own sequence so effects never disturb the game's random numbers.
uint32_t nextEffectSeed = 0x5eed;
constexpr float kGravity = 9.81f;
}  // namespace

ParticleEffect::ParticleEffect() : rng_(nextEffectSeed++) {}

void ParticleEffect::onEnable() {
    if (playOnAwake) play();
}

// An inactive effect shows nothing, and comes back fresh.
void ParticleEffect::onDisable() {
    emitting_ = false;
    clear();
}

void ParticleEffect::onFrame() {
    simulate(time().deltaTime());
}

bool ParticleEffect::reserve() {
    int32_t wanted = maxParticles;
    if (wanted < 0 || wanted > kCapacityLimit) {
        // A bad value is logged once and again only when a different bad one follows. The field
        // itself is left alone: 250000 gives a capacity of 100000, and -5 gives 0, with which
        // spawn emits nothing.
        if (reportedMax_ != wanted)
            log::error("{}: ParticleEffect: maxParticles {} is outside 0..{}; limited", object().path(), wanted,
                       kCapacityLimit);
        reportedMax_ = wanted;
        wanted = std::clamp(wanted, 0, kCapacityLimit);
    }
    const size_t capacity = static_cast<size_t>(wanted);
    if (particles_.size() != capacity) {
        particles_.resize(capacity);
        // Shrinking cuts live particles off the end, so the count must follow or it would reach
        // past the array.
        alive_ = std::min(alive_, capacity);
    }
    return capacity > 0;
}

void ParticleEffect::play() {
    emitting_ = true;
    cycleTime_ = 0.f;
    // Without this, a fraction left from the previous run would bring the first particle out
    // early.
    emitDebt_ = 0.f;
    if (burstCount > 0) spawn(burstCount);
}

void ParticleEffect::stop() {
    emitting_ = false;
}

void ParticleEffect::emit(int32_t count) {
    if (count < 0) {
        log::error("{}: ParticleEffect: emit({}) asks for a negative count; nothing emitted", object().path(), count);
        return;
    }
    spawn(count);
}

void ParticleEffect::clear() {
    alive_ = 0;
}

void ParticleEffect::spawn(int32_t count) {
    if (count <= 0 || !reserve()) return;
    // Written as a negation so that NaN is refused too. simulate divides age by lifetime, so a
    // lifetime must be above zero.
    if (!(startLifetime > 0.f)) {
        if (!reportedLifetime_)
            log::error("{}: ParticleEffect: startLifetime {} is not positive; nothing emitted", object().path(),
                       startLifetime);
        reportedLifetime_ = true;
        return;
    }
    reportedLifetime_ = false;
    const Transform& t = transform();
    // In local space particles start around zero and fly along the unrotated axis, because their
    // positions are relative to the effect.
    const Vec3 origin = worldSpace ? t.position() : Vec3{};
    const Quat rotation = worldSpace ? t.rotation() : Quat::identity();
    const float cosSpread = std::cos(std::clamp(spreadAngle, 0.f, 180.f) * kDeg2Rad);
    // Particles beyond the capacity are dropped: the array never grows.
    const size_t room = particles_.size() - alive_;
    const size_t n = std::min(room, static_cast<size_t>(count));
    for (size_t i = 0; i < n; ++i) {
        // Uniform over the spherical cap around +z that the spread angle cuts out.
        const float z = 1.f - rng_.value() * (1.f - cosSpread);
        // The radius of the unit sphere's slice at height z, so dir has length 1 and startSpeed is
        // the real speed. With a spread of 90 degrees a draw of 0.5 gives z = 0.5 and ring = 0.87.
        // The max keeps rounding from handing sqrt a negative number.
        const float ring = std::sqrt(std::max(0.f, 1.f - z * z));
        const float phi = rng_.range(0.f, 2.f * kPi);
        const Vec3 dir{ring * std::cos(phi), ring * std::sin(phi), z};
        Particle& p = particles_[alive_++];
        p.position = origin + (shapeRadius > 0.f ? rng_.insideUnitSphere() * shapeRadius : Vec3{});
        p.velocity = rotation * dir * startSpeed;
        p.colour = startColour;
        p.size = startSize;
        p.age = 0.f;
        p.lifetime = startLifetime;
    }
}

void ParticleEffect::simulate(float dt) {
    // A zero, negative or NaN step changes nothing, so particles hold still while scaled time
    // stands still.
    if (!(dt > 0.f)) return;
    if (emitting_) {
        float emitTime = dt;
        cycleTime_ += dt;
        if (!looping && cycleTime_ >= duration) {
            // With a duration of 5, a clock at 4.9 and a step of 0.3, the clock reaches 5.2 and
            // emission counts for the remaining 0.1 only.
            emitTime = std::max(0.f, dt - (cycleTime_ - duration));  // only up to the end of the cycle
            emitting_ = false;
        } else if (looping && duration > 0.f && cycleTime_ >= duration) {
            // The remainder is kept, so cycles do not drift: 5.2 with a duration of 5 goes on from
            // 0.2.
            cycleTime_ = std::fmod(cycleTime_, duration);
        }
        // At 10 particles per second and steps of 0.016 each step owes 0.16; the seventh brings
        // the debt to 1.12, emits one particle and carries 0.12 over.
        emitDebt_ += std::max(0.f, emissionRate) * emitTime;
        // The tolerance keeps float rounding of the clock from losing the last particle of a cycle.
        const float whole = std::floor(emitDebt_ + 1e-3f);
        emitDebt_ -= whole;
        // Limited while still a float, since converting one too large for int32_t is undefined.
        spawn(static_cast<int32_t>(std::min(whole, static_cast<float>(kCapacityLimit))));
    }
    const Vec3 fall{0.f, -kGravity * gravity * dt, 0.f};
    size_t i = 0;
    while (i < alive_) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_[--alive_];  // swap-remove keeps the live ones packed at the front
            // The index stays, because the particle just moved into this place has not been aged
            // in this step.
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * dt;
        // Colours are read from the effect at each step, so changing them recolours particles
        // already out. The ratio stays below 1, as expired ones were removed above.
        p.colour = lerp(startColour, endColour, p.age / p.lifetime);
        ++i;
    }
}

void ParticleEffect::describe(TypeBuilder<ParticleEffect>& type) {
    type.field("duration", &ParticleEffect::duration)
        .field("looping", &ParticleEffect::looping)
        .field("playOnAwake", &ParticleEffect::playOnAwake)
        .field("emissionRate", &ParticleEffect::emissionRate)
        .field("burstCount", &ParticleEffect::burstCount)
        .field("startLifetime", &ParticleEffect::startLifetime)
        .field("startSpeed", &ParticleEffect::startSpeed)
        .field("startSize", &ParticleEffect::startSize)
        .field("startColour", &ParticleEffect::startColour)
        .field("endColour", &ParticleEffect::endColour)
        .field("gravity", &ParticleEffect::gravity)
        .field("spreadAngle", &ParticleEffect::spreadAngle)
        .field("shapeRadius", &ParticleEffect::shapeRadius)
        .field("maxParticles", &ParticleEffect::maxParticles)
        .field("worldSpace", &ParticleEffect::worldSpace)
        .method("play", &ParticleEffect::play)
        .method("stop", &ParticleEffect::stop)
        .method("emit", &ParticleEffect::emit)
        .method("clear", &ParticleEffect::clear);
}

}  // namespace engine
