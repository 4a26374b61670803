#include "engine/math/mathf.h"

#include <limits>

namespace engine {

float roundHalfEven(float v) {
    // Done by hand rather than with nearbyint so the result never depends on the FPU rounding mode.
    if (!std::isfinite(v) || std::fabs(v) >= 8388608.0f) return v;  // 2^23 and above are already integers
    const float lo = std::floor(v);
    const float frac = v - lo;  // exact below 2^23
    if (frac < 0.5f) return lo;
    if (frac > 0.5f) return lo + 1.0f;
    return std::fmod(lo, 2.0f) == 0.0f ? lo : lo + 1.0f;
}

int32_t roundToInt(float v) {
    const float r = roundHalfEven(v);
    if (std::isnan(r)) return 0;
    // Casting an out-of-range float is undefined, so saturate first; 2^31 is the first float too large.
    if (r >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

}  // namespace engine
