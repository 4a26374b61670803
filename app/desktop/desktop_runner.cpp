/*
 * Plays the game in a window, or runs it a set number of frames and saves a picture of the last
 * one. The three entry points set up in the same order, window, graphics, then game, because each
 * needs the one before, and locals are destroyed in reverse. In the window loop, events and
 * settings reach the engine before its frame, and drawing comes after. The screenshot runs have no
 * event loop and no pacer: they step by a fixed time and share one helper that draws and writes
 * the file.
 */
#include "app/desktop/desktop_runner.h"

#include <cstdio>
#include <vector>

#include "app/autopilot/autoplay_run.h"
#include "app/desktop/event_pump.h"
#include "app/desktop/frame_pacer.h"
#include "app/desktop/front_end.h"
#include "app/desktop/gl_window.h"
#include "app/desktop/stats_text.h"
#include "app/desktop/window_keys.h"
#include "app/game_host.h"
#include "app/run_start.h"
#include "engine/core/log.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/render_target.h"
#include "engine/gfx/text_overlay.h"
#include "engine/input/input.h"
#include "engine/input/touch_control.h"
#include "engine/ui/button.h"
#include "engine/ui/screen.h"

namespace app {
namespace {

// WHY lands in the middle of a sentence, after the program's name and before a full stop, so it
// should carry neither. The result is exit code 1, which callers return directly, for failed
// graphics or interface setup too.
int noWindow(const std::string& why) {
    std::fprintf(stderr,
                 "firingpoint: %s.\nRun 'firingpoint --headless' to play without a window, or set SDL_VIDEODRIVER "
                 "to the display driver to use.\n",
                 why.c_str());
    return 1;
}

// Clicks the button at PATH, or puts down the virtual button of the on-screen control there; false when neither is
// there and usable yet.
bool pressAt(engine::Engine& engine, const std::string& path) {
    engine::SceneObject* o = engine.activeScene().find(path);
    if (!o || !o->activeInHierarchy()) return false;
    // A button wins over an on-screen control on the same object. Its own answer is passed on, so
    // a click it refuses counts as not pressed and the caller can try again.
    if (engine::Button* button = o->getComponent<engine::Button>()) return button->click();
    const engine::TouchControl* control = o->getComponent<engine::TouchControl>();
    engine::Input* input = engine.service<engine::Input>();
    if (!control || control->button.empty() || !input) return false;
    // Nothing here lets the button go again, so it stays held through the frames that follow.
    input->setButton(control->button, true);
    return true;
}

// Draws the frame GAME stands at into TARGET and writes it to the screenshot file OPTIONS name.
int shoot(GameHost& game, engine::gfx::Graphics& graphics, engine::gfx::RenderTarget& target,
          const RunOptions& options) {
    engine::Engine& engine = game.engine();
    const int32_t width = options.windowWidth, height = options.windowHeight;
    // The cameras and the interface both get the picture's size before drawing, so the frame is
    // laid out for the target and not for a size set earlier.
    game.services().render().cameras().setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    engine::Screen::setSize(width, height);
    target.bind();
    graphics.render(engine, width, height);
    std::vector<uint8_t> pixels;
    target.read(pixels);
    std::string error;
    // The pixels are read back with the size the target was created with; both come from the same
    // options.
    if (!engine::gfx::writePng(options.screenshot, width, height, pixels, error))
        return couldNot("write the screenshot", error);
    const std::string& scene = engine.activeScene().name();
    engine::log::info("screenshot: {} ({}×{}, scene \"{}\" after {} frames, {} draw calls)", options.screenshot, width,
                      height, scene.empty() ? "(empty)" : scene, engine.time().frameCount(),
                      graphics.stats().drawCalls);
    return 0;
}

}  // namespace

int runDesktop(const RunOptions& options) {
    std::string error;
    std::unique_ptr<GlWindow> window =
        GlWindow::open({options.windowWidth, options.windowHeight, options.fullscreen, false}, error);
    if (!window) return noWindow(error);
    // Setting up graphics needs the window's GL context, so the window is opened first and,
    // declared earlier, is also destroyed last.
    engine::gfx::Graphics graphics;
    if (!graphics.init(engine::gfx::GlslDialect::Desktop330, error)) return noWindow("cannot draw: " + error);
    graphics.setDebugDraw(options.debugDraw);

    GameHost game(hostOptions(options));
    // A start that fails ends the run with its own code before the interface or sound is set up.
    if (int code = startWhereAsked(game, options); code != 0) return code;

    FrontEnd frontEnd(game, graphics, {!options.mute, true});
    if (!frontEnd.init(error)) return noWindow("cannot draw the interface: " + error);
    EventPump pump;
    WindowKeys keys;
    // The window's keys are added first, so an event they take never reaches the front end's
    // listeners.
    pump.add(keys);
    frontEnd.listen(pump);
    // With vsync the display sets the pace, and the cap only catches a driver that claims vsync without it.
    FramePacer pacer(window->vsync() ? window->refreshRate() * 5 / 4 : window->refreshRate());
    engine::log::info("window: {}×{} on {}, {}", options.windowWidth, options.windowHeight, window->driver(),
                      window->vsync() ? "vsync on" : "capped at " + std::to_string(window->refreshRate()) + " fps");
    StatsText stats;
    const int32_t frames = options.frames;  // a length given ends the run, as in headless runs
    engine::Engine& engine = game.engine();
    // A negative count plays until closed or quit; zero draws nothing and goes straight to the
    // finish.
    for (int32_t frame = 0; frames < 0 || frame < frames; ++frame) {
        // Key requests last for one frame: without clearing them before the poll, one press of the
        // fullscreen key would toggle again on each pass.
        keys.clearFrame();
        pump.poll();
        if (keys.quit || game.services().platform().quitRequested()) break;
        if (keys.toggleFullscreen) {
            window->setFullscreen(!window->fullscreen());
            engine::log::debug("window: {}", window->fullscreen() ? "fullscreen" : "windowed");
        }
        if (keys.toggleStats) graphics.showDeveloperText(!graphics.developerTextShown());
        int32_t width = 0, height = 0;
        window->drawableSize(width, height);
        // A window with no drawable area keeps the cameras' last real size, so no zero width or
        // height reaches them.
        if (width > 0 && height > 0)
            game.services().render().cameras().setScreenSize({static_cast<float>(width), static_cast<float>(height)});

        // This waits out the frame's share of time and caps the result: after a stall of 2 s the
        // game moves on by 0.1 s.
        const float dt = pacer.next();
        frontEnd.beforeFrame(dt, window.get());
        engine.frame(dt);
        // The frame is not drawn yet, so these drawing figures are those of the frame before,
        // while DT belongs to this one.
        stats.add(dt, graphics.stats());
        graphics.developerText().setText(stats.text());
        graphics.render(engine, width, height);
        window->swap();
    }
    return finishRun(game);
}

int runScreenshot(const RunOptions& options) {
    std::string error;
    const int32_t width = options.windowWidth, height = options.windowHeight;
    std::unique_ptr<GlWindow> window = GlWindow::open({width, height, false, true}, error);
    if (!window) return noWindow(error);
    engine::gfx::Graphics graphics;
    engine::gfx::RenderTarget target;
    if (!graphics.init(engine::gfx::GlslDialect::Desktop330, error) || !target.create(width, height, error))
        return noWindow("cannot draw: " + error);
    graphics.setDebugDraw(options.debugDraw);

    GameHost game(hostOptions(options));
    FrontEnd frontEnd(game, graphics, {false, false});
    if (!frontEnd.init(error)) return noWindow("cannot draw the interface: " + error);
    // Here the interface is ready before the start, the other way round from the windowed run.
    if (int code = startWhereAsked(game, options); code != 0) return code;
    engine::Engine& engine = game.engine();
    // No per-frame front end step runs in this function, so the size is set once, before the first
    // press looks for its button.
    game.services().render().cameras().setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    engine::Screen::setSize(width, height);
    // Each button is pressed as soon as it can be, within two seconds of play: a dialog may open after the start.
    // An on-screen control (Aim, Fire) is held down from then on, as a finger resting on it would.
    for (const std::string& path : options.press) {
        bool pressed = false;
        // The frame runs after each try, successful or not, so a press takes effect before the
        // next path is looked up. These frames come on top of the count asked for: two paths that
        // each press at once, with 60 frames asked, make 1 + 1 + 60 = 62.
        for (int i = 0; i < 120 && !pressed; ++i) {
            pressed = pressAt(engine, path);
            engine.frame(options.dt);
        }
        // A path that never became usable ends the run with code 2, and no picture is written.
        if (!pressed) {
            engine::log::error("screenshot: --press {}: no button or on-screen control there that can be pressed",
                               path);
            return 2;
        }
    }
    const int32_t frames = options.frames;
    // A quit request stops the frames early, but the picture is still taken. A negative count runs
    // none here, unlike in the window.
    for (int32_t i = 0; i < frames && !game.services().platform().quitRequested(); ++i) engine.frame(options.dt);
    if (int code = shoot(game, graphics, target, options); code != 0) return code;
    return finishRun(game);
}

int runAutoplayScreenshot(const RunOptions& options) {
    std::string error;
    std::unique_ptr<GlWindow> window = GlWindow::open({options.windowWidth, options.windowHeight, false, true}, error);
    if (!window) return noWindow(error);
    engine::gfx::Graphics graphics;
    engine::gfx::RenderTarget target;
    if (!graphics.init(engine::gfx::GlslDialect::Desktop330, error) ||
        !target.create(options.windowWidth, options.windowHeight, error))
        return noWindow("cannot draw: " + error);
    graphics.setDebugDraw(options.debugDraw);
    // The autopilot plays without a front end; one is built only in this callback, once the game
    // is there to draw. It is gone again when the callback returns, taking its overlays off the
    // graphics, which outlive it.
    return autopilot::runAutoplay(options, autopilot::printLine, [&](GameHost& game) {
        std::string why;
        FrontEnd frontEnd(game, graphics, {false, false});
        if (!frontEnd.init(why)) return noWindow("cannot draw the interface: " + why);
        return shoot(game, graphics, target, options);
    });
}

}  // namespace app
