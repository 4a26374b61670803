// The SDL event pump: each frame's events go to every listener in the order they were added, until one takes
// the event. The window's own keys (F3, F11, Alt+Enter) and closing are one listener; mapping the mouse,
// fingers and keys onto the touch-controls layer is another.
#pragma once
#include <vector>

union SDL_Event;

namespace app {

class EventListener {
public:
    virtual ~EventListener() = default;
    /// Reacts to EVENT; true when it was taken and no later listener should see it.
    virtual bool handle(const SDL_Event& event) = 0;
};

class EventPump {
public:
    /// Adds LISTENER after the ones already added; it must outlive the pump or be removed.
    void add(EventListener& listener);
    /// Removes LISTENER.
    void remove(EventListener& listener);
    /// Hands every waiting event to the listeners.
    void poll();

private:
    std::vector<EventListener*> listeners_;
};

}  // namespace app
