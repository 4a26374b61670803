/*
 * Turns window and key events into flags that stay set until the owner reads them and calls
 * clearFrame(), which leaves quit alone.
 */
#include "app/desktop/window_keys.h"

#include <SDL2/SDL.h>

namespace app {

bool WindowKeys::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit = true;
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
                resized = true;
            // Even a noted resize is not claimed, so the result stays false.
            return false;
        case SDL_KEYDOWN: {
            // Holding a key sends repeated key-down events, which would otherwise ask for the
            // toggle again and again.
            if (event.key.repeat) return false;
            const SDL_Keycode key = event.key.keysym.sym;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                toggleFullscreen = true;
                return true;
            }
            if (key == SDLK_F3) {
                toggleStats = true;
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

}  // namespace app
