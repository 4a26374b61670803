// The SDL window with its GL 3.3 core context: opened on a real display (or, for screenshots, the offscreen
// driver), resizable, high-DPI aware, with a fullscreen toggle and vsync where the driver has it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace app {

struct WindowOptions {
    int32_t width = 1280;
    int32_t height = 720;
    bool fullscreen = false;
    bool offscreen = false;  // a hidden window on the offscreen driver when no display is set (screenshots)
};

class GlWindow {
public:
    /// Opens the window; null with what was tried and why it failed in ERROR.
    static std::unique_ptr<GlWindow> open(const WindowOptions& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// The size of what is drawn, in pixels (larger than the window's size on a high-DPI screen).
    void drawableSize(int32_t& width, int32_t& height) const;
    /// Shows what was drawn.
    void swap();
    /// True while fullscreen.
    bool fullscreen() const { return fullscreen_; }
    /// Switches between fullscreen (at the desktop's resolution) and the window.
    void setFullscreen(bool on);
    /// True when presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }
    /// The display's refresh rate in frames per second (60 when it does not say).
    int32_t refreshRate() const;
    /// The name of the video driver in use.
    const std::string& driver() const { return driver_; }

private:
    GlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string driver_;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace app
