#include "app/desktop/frame_pacer.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace app {

FramePacer::FramePacer(int32_t cap)
    : frequency_(SDL_GetPerformanceFrequency()),
      last_(SDL_GetPerformanceCounter()),
      period_(cap > 0 ? 1.0 / cap : 0.0) {}

float FramePacer::next() {
    auto since = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency_; };
    double elapsed = since();
    if (elapsed < period_) {
        // Sleep most of the wait, then spin the last millisecond for an even cadence.
        const double rest = period_ - elapsed;
        if (rest > 0.002) SDL_Delay(static_cast<Uint32>((rest - 0.001) * 1000.0));
        while ((elapsed = since()) < period_) {
        }
    }
    last_ = SDL_GetPerformanceCounter();
    return static_cast<float>(std::min(elapsed, 0.1));
}

}  // namespace app
