#include "app/desktop/stats_text.h"

#include <cstdio>

namespace app {

void StatsText::add(float seconds, const engine::gfx::FrameStats& stats) {
    // About half a second of memory: steady enough to read, quick enough to show a hitch.
    average_ += (seconds - average_) * 0.05f;
    const float ms = average_ * 1000.f;
    std::snprintf(
        text_, sizeof text_, "frame %.1f ms (%.0f fps)\ndraw calls %d\nobjects %d drawn, %d culled\nparticles %d", ms,
        ms > 0.f ? 1000.f / ms : 0.f, stats.drawCalls, stats.objectsDrawn, stats.objectsCulled, stats.particles);
}

}  // namespace app
