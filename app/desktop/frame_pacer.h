// Keeps the frame rate at a cap when presenting does not wait for the display, and measures each frame's
// real duration for the game clock.
#pragma once
#include <cstdint>

namespace app {

class FramePacer {
public:
    /// Caps at CAP frames per second (0: no cap).
    explicit FramePacer(int32_t cap);

    /// Waits out what is left of this frame's share of time; the seconds since the last call (at most 0.1, so a
    /// stall never turns into a leap).
    float next();

private:
    uint64_t frequency_;
    uint64_t last_;
    double period_;
};

}  // namespace app
