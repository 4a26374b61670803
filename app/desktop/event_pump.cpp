/*
 * Drains SDL's queue each poll, offering events to borrowed listeners.
 */
#include "app/desktop/event_pump.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace app {

void EventPump::add(EventListener& listener) {
    // Adding a listener twice keeps its first place, so no event reaches it twice.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void EventPump::remove(EventListener& listener) {
    std::erase(listeners_, &listener);
}

void EventPump::poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        for (EventListener* l : listeners_)
            if (l->handle(event)) break;
}

}  // namespace app
