// The game as a person plays it, offscreen: the window of the desktop (SDL's offscreen driver, Mesa's software
// rasteriser), the front end over the game, and SDL events injected where the drawn widgets are. One window serves
// the whole binary; each test gets a fresh game with its progress in memory.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/event_pump.h"
#include "app/desktop/front_end.h"
#include "app/desktop/gl_window.h"
#include "app/game_host.h"
#include "engine/core/log.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/render_target.h"
#include "engine/platform/progress.h"
#include "engine/scene/engine.h"
#include "engine/ui/screen.h"
#include "game/progress/GameManager.h"
#include "tests/support/printers.h"

namespace uitest {

constexpr int32_t kWidth = 1280, kHeight = 720;

/// The binary's window; `why` says what failed when there is none.
class Window {
public:
    static Window& get() {
        static Window w;
        return w;
    }
    app::GlWindow* window() const { return window_.get(); }
    const std::string& why() const { return why_; }

private:
    Window() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
        setenv("MESA_GLSL_VERSION_OVERRIDE", "330", 0);
        window_ = app::GlWindow::open({kWidth, kHeight, false, true}, why_);
    }
    std::unique_ptr<app::GlWindow> window_;
    std::string why_;
};

class UiSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Window::get().window()) GTEST_SKIP() << "no GL 3.3 window can be made: " << Window::get().why();
        game::GameManager::resetGlobals();
        app::HostOptions options;
        options.memoryStore = true;
        options.memoryFs = &files;
        game = std::make_unique<app::GameHost>(options);
        std::string error;
        ASSERT_TRUE(graphics.init(engine::gfx::GlslDialect::Desktop330, error)) << error;
        ASSERT_TRUE(target.create(kWidth, kHeight, error)) << error;
        frontEnd = std::make_unique<app::FrontEnd>(*game, graphics, app::FrontEndOptions{sound(), true});
        ASSERT_TRUE(frontEnd->init(error)) << error;
        frontEnd->listen(pump);
        engine::Screen::setSize(kWidth, kHeight);
        game->services().render().cameras().setScreenSize({kWidth, kHeight});
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        frontEnd.reset();
        game.reset();
        engine::progress().deleteAll();
        game::GameManager::resetGlobals();
    }

    /// Whether the session opens the sound device (the dummy driver here).
    virtual bool sound() const { return false; }

    engine::Engine& engine() { return game->engine(); }

    /// Starts the first scene of the build list, or SCENE, and runs a few frames.
    void start(const std::string& scene = {}) {
        game->start();
        if (!scene.empty()) engine().loadScene(scene);
        frames(3);
    }

    /// N frames as the desktop runs them: events, the front end, the game, the drawing.
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) {
            pump.poll();
            frontEnd->beforeFrame(dt, nullptr);
            engine().frame(dt);
            target.bind();
            graphics.render(engine(), kWidth, kHeight);
        }
    }
    /// The same without drawing, for stretches where only time has to pass.
    void wait(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) {
            pump.poll();
            frontEnd->beforeFrame(dt, nullptr);
            engine().frame(dt);
        }
        frames(1, dt);
    }

    /// The object at PATH in the active scene (null when there is none).
    engine::SceneObject* object(const std::string& path) { return engine().activeScene().find(path); }

    /// Where the drawn widget at PATH is, in window pixels (its centre); fails the test when it is not drawn.
    engine::Vec2 centreOf(const std::string& path) {
        engine::SceneObject* o = object(path);
        if (!o) {
            ADD_FAILURE() << "no object " << path;
            return {};
        }
        const engine::UiTree& tree = frontEnd->router().tree();
        const int32_t i = tree.find(o);
        if (i < 0) {
            ADD_FAILURE() << path << " is not drawn";
            return {};
        }
        const engine::Rect px = engine::Screen::toPixels(tree.nodes()[static_cast<size_t>(i)].rect);
        return px.center();
    }

    /// Pushes a finger event of TYPE for finger ID at PIXEL; MOUSE makes it the mouse acting as a finger.
    void finger(uint32_t type, int64_t id, engine::Vec2 pixel, bool mouse = false) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = mouse ? SDL_MOUSE_TOUCHID : 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = pixel.x / static_cast<float>(kWidth);
        e.tfinger.y = pixel.y / static_cast<float>(kHeight);
        SDL_PushEvent(&e);
    }
    /// A tap at the centre of the widget at PATH, then a frame.
    void tap(const std::string& path, bool mouse = false) {
        const engine::Vec2 at = centreOf(path);
        finger(SDL_FINGERDOWN, 7, at, mouse);
        finger(SDL_FINGERUP, 7, at, mouse);
        frames(1);
    }
    /// A key pressed and let go, then a frame.
    void key(SDL_Keycode code) {
        for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = code;
            SDL_PushEvent(&e);
        }
        frames(1);
    }
    /// A window event of KIND (focus lost, gained…), then a frame.
    void windowEvent(uint8_t kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        SDL_PushEvent(&e);
        frames(1);
    }

    /// The drawn picture, RGBA rows from the top.
    std::vector<uint8_t> picture() {
        std::vector<uint8_t> pixels;
        target.read(pixels);
        return pixels;
    }

    engine::log::Capture log;
    engine::MemoryFileSystem files;
    std::unique_ptr<app::GameHost> game;
    engine::gfx::Graphics graphics;
    engine::gfx::RenderTarget target;
    std::unique_ptr<app::FrontEnd> frontEnd;
    app::EventPump pump;
};

}  // namespace uitest
