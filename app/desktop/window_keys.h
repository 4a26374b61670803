// What the window itself answers: closing it quits, F11 and Alt+Enter toggle fullscreen, F3 the frame-time
// overlay, and a new size is passed on.
#pragma once
#include "app/desktop/event_pump.h"

namespace app {

class WindowKeys : public EventListener {
public:
    /// Notes a close, a resize or one of its keys; true for the keys it takes.
    bool handle(const SDL_Event& event) override;

    bool quit = false;              // the window was closed
    bool toggleFullscreen = false;  // asked for this frame
    bool toggleStats = false;       // asked for this frame
    bool resized = false;           // the drawable size may have changed this frame

    /// Forgets this frame's requests (quit stays).
    void clearFrame() { toggleFullscreen = toggleStats = resized = false; }
};

}  // namespace app
