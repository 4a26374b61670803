#include "engine/math/random.h"

namespace engine {

namespace {

constexpr uint32_t rotl(uint32_t v, int k) {
    return (v << k) | (v >> (32 - k));
}

uint64_t splitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Squared length with one operation per statement, so no compiler fuses them into an FMA and moves
// a point across the accept test (which would change how many draws follow).
float unfusedSqrLength(Vec3 p) {
    const float xx = p.x * p.x;
    const float yy = p.y * p.y;
    const float zz = p.z * p.z;
    const float xy = xx + yy;
    return xy + zz;
}

}  // namespace

void Random::seed(uint32_t seed) {
    // splitmix spreads even tiny, similar seeds over the whole state, as xoshiro needs.
    uint64_t sm = seed;
    const uint64_t a = splitMix64(sm);
    const uint64_t b = splitMix64(sm);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state would only ever yield zeros
}

uint32_t Random::next() {
    const uint32_t result = rotl(s_[1] * 5u, 7) * 9u;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Random::value() {
    // 24 bits fit a float exactly; the division is correctly rounded, so 2^24-1 gives exactly 1 and nothing more.
    return static_cast<float>(next() >> 8) / 16777215.0f;
}

float Random::range(float min, float max) {
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    // One operation per statement so no compiler fuses them into an FMA and changes the last bit.
    const float span = max - min;
    const float offset = span * value();
    const float v = min + offset;
    return clamp(v, lo, hi);  // min + (max - min) can round past max
}

int32_t Random::range(int32_t min, int32_t max) {
    if (max <= min) return min;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Reject the lowest (2^32 mod span) values so every remainder is equally likely.
    const uint32_t threshold = (0u - span) % span;
    uint32_t r = next();
    while (r < threshold) r = next();
    return static_cast<int32_t>(static_cast<int64_t>(min) + r % span);
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        const Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (unfusedSqrLength({p.x, p.y, 0.0f}) <= 1.0f) return p;
    }
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (unfusedSqrLength(p) <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        const float sqr = unfusedSqrLength(p);
        // Points near the centre have too coarse a direction to normalise well; draw again.
        if (sqr <= 1.0f && sqr > 1e-4f) {
            const float len = std::sqrt(sqr);  // sqrt and division are correctly rounded everywhere
            return {p.x / len, p.y / len, p.z / len};
        }
    }
}

Random& random() {
    static Random instance;
    return instance;
}

}  // namespace engine
