/*
 * Brings up SDL events, then a video driver, then a GL window and its context, and takes them down
 * in reverse. The open call holds this whole order: a failure at one step ends the attempt with a
 * message and leaves nothing initialised. Once the object exists, it owns what has been made so
 * far. The size, fullscreen and refresh calls then ask or change SDL's window directly, and
 * fullscreen and vsync are remembered from what SDL accepted.
 */
#include "app/desktop/gl_window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <vector>

namespace app {
namespace {

// Drivers that make no window anyone can see; the window is never opened on them by accident.
bool invisible(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Starts SDL video: the driver SDL_VIDEODRIVER names, else each display driver in turn (or, for OFFSCREEN,
// the offscreen driver when no display is named). False with every attempt in TRIED.
bool startVideo(bool offscreen, std::string& tried) {
    // Failures pile up in one line, name then reason, joined by "; ", so the final message shows
    // each driver tried. A null name would ask SDL for its default.
    auto attempt = [&](const char* name) {
        if (SDL_VideoInit(name) == 0) return true;
        tried += std::string(tried.empty() ? "" : "; ") + (name ? name : "default") + ": " + SDL_GetError();
        return false;
    };
    // A driver named in the environment is the sole attempt, even for an offscreen window: if it
    // fails, nothing else is tried.
    if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked && *asked) return attempt(asked);
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (offscreen && !display) return attempt("offscreen");
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!invisible(name) && attempt(name)) return true;
    }
    if (offscreen) return attempt("offscreen");
    if (tried.empty()) tried = "no display driver is built into SDL";
    return false;
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL: ") + SDL_GetError();
        return nullptr;
    }
    std::string tried;
    if (!startVideo(options.offscreen, tried)) {
        error = "no display to open a window on (tried " + tried + ")";
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        return nullptr;
    }
    // From here an early return needs no cleanup of its own: the destructor copes with a null
    // window or context and shuts SDL down.
    std::unique_ptr<GlWindow> w(new GlWindow);
    w->driver_ = SDL_GetCurrentVideoDriver();
    // GL attributes must be set before the window is created, as SDL picks its pixel format from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow("Firing Point", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->window_) {
        error = "cannot open a window on " + w->driver_ + ": " + SDL_GetError();
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = "cannot make an OpenGL 3.3 core context on " + w->driver_ + ": " + SDL_GetError();
        return nullptr;
    }
    // Vsync where the driver offers it; the caller caps the frame rate otherwise.
    w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    return w;
}

GlWindow::~GlWindow() {
    // The context goes before its window, and both before the video system they belong to.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_VideoQuit();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void GlWindow::drawableSize(int32_t& width, int32_t& height) const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    width = w;
    height = h;
}

void GlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

void GlWindow::setFullscreen(bool on) {
    // A refused switch leaves the flag telling the mode still in effect.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

int32_t GlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL reports a rate of 0 when it is unknown, which falls to 60 as a failed query does.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace app
