// Smooth 2D gradient noise for procedural variation (terrain tint, flicker, camera shake).
#pragma once

namespace engine {

/// Gradient noise at (X, Y) mapped to [0, 1]: exactly 0.5 on integer points, smooth, repeating every
/// 256 units; the same inputs give the same output on every run. Non-finite inputs give 0.5.
float perlinNoise(float x, float y);

}  // namespace engine
