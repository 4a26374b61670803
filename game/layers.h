// The physics layers the game's behaviours test by number; which objects lie on them is scene data.
#pragma once
#include <cstdint>

namespace game::layers {

/// Debris and small rockets: the rocket's look-ahead ray looks past them and small rockets fly through them.
inline constexpr int32_t kSeeThrough = 16;
/// Targets the aim cross turns to its on-target sprite for (two layers of them).
inline constexpr int32_t kAimTarget = 17;
inline constexpr int32_t kAimTargetToo = 20;
/// Objects a rocket's contact ignores entirely.
inline constexpr int32_t kRocketIgnores = 19;

}  // namespace game::layers
