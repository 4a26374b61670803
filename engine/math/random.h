// Seeded pseudo-random numbers that repeat exactly on every platform and compiler (replays, tests, netcode).
#pragma once
#include <cstdint>

#include "engine/math/vec.h"

namespace engine {

/// xoshiro128** seeded through splitmix64; every mapping below is done here, not by the standard library,
/// whose distributions differ between implementations.
class Random {
public:
    /// A generator whose sequence is fixed by SEED.
    explicit Random(uint32_t seed = 1) { this->seed(seed); }

    /// Restarts the sequence belonging to SEED.
    void seed(uint32_t seed);
    /// The next raw 32-bit output.
    uint32_t next();
    /// Uniform float in [0, 1]; both ends can come up.
    float value();
    /// Uniform float between MIN and MAX, both ends included (either order).
    float range(float min, float max);
    /// Uniform integer in [MIN, MAX), without modulo bias; MIN when MAX <= MIN.
    int32_t range(int32_t min, int32_t max);
    /// Uniform point inside (or on) the unit circle.
    Vec2 insideUnitCircle();
    /// Uniform point inside (or on) the unit sphere.
    Vec3 insideUnitSphere();
    /// Uniform unit-length direction.
    Vec3 onUnitSphere();

private:
    uint32_t s_[4] = {};
};

/// The process-wide generator the game draws from (not thread-safe; use it from the game thread).
Random& random();

}  // namespace engine
