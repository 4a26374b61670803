#include "app/desktop/sdl_input.h"

#include <SDL2/SDL.h>

#include "app/desktop/key_map.h"
#include "engine/ui/screen.h"

namespace app {
namespace {

constexpr const char* kLookX = "Mouse X";
constexpr const char* kLookY = "Mouse Y";
constexpr float kMouseLook = 0.12f;    // look units per layout unit the mouse moves, as the look pad's drag
constexpr float kKeyLook = 40.f;       // look units per second a look key turns
constexpr float kZoomStep = 0.1f;      // of a slider's range, per key press or wheel notch
constexpr int64_t kMousePointer = -1;  // SDL gives the mouse's finger id 0 on its own touch device

}  // namespace

SdlInput::SdlInput(engine::PointerRouter& router, engine::Input& input) : router_(router), input_(input) {
    // The mouse is a finger too, so every screen works with the mouse alone; touches need no mouse twin.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
}

void SdlInput::setLookScale(engine::Vec2 scale) {
    lookScale_ = scale;
    router_.setLookScale(scale);
}

bool SdlInput::takeHelpToggle() {
    const bool t = helpToggle_;
    helpToggle_ = false;
    return t;
}

// Mouse positions come in window points; on a high-DPI screen the drawing has more pixels than that.
engine::Vec2 SdlInput::pixelsPerPoint(uint32_t windowId) const {
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0)
            return {static_cast<float>(engine::Screen::width()) / static_cast<float>(ww),
                    static_cast<float>(engine::Screen::height()) / static_cast<float>(wh)};
    }
    return {1.f, 1.f};
}

engine::Vec2 SdlInput::pixelOf(uint32_t windowId, int32_t x, int32_t y) const {
    const engine::Vec2 k = pixelsPerPoint(windowId);
    return {static_cast<float>(x) * k.x, static_cast<float>(y) * k.y};
}

void SdlInput::look(engine::Vec2 units) {
    input_.addAxisDelta(kLookX, units.x * lookScale_.x);
    input_.addAxisDelta(kLookY, units.y * lookScale_.y);
}

bool SdlInput::handle(const SDL_Event& e) {
    // Fingers come as fractions of the window: the drawing's pixels are what the interface was laid out in.
    const auto w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool mouse = e.tfinger.touchId == SDL_MOUSE_TOUCHID;
            const int64_t id = mouse ? kMousePointer : static_cast<int64_t>(e.tfinger.fingerId);
            const engine::Vec2 at{e.tfinger.x * w, e.tfinger.y * h};
            if (e.type == SDL_FINGERDOWN) router_.down(id, at, mouse);
            if (e.type == SDL_FINGERMOTION) router_.move(id, at);
            if (e.type == SDL_FINGERUP) router_.up(id, at);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // a finger's echo
            if (aimingWithMouse_) {
                // The same turn for the same hand movement as a drag on the look pad, whatever the window's size.
                const engine::Vec2 k = pixelsPerPoint(e.motion.windowID) * (kMouseLook / engine::Screen::scale());
                look({static_cast<float>(e.motion.xrel) * k.x, -static_cast<float>(e.motion.yrel) * k.y});
            } else if ((e.motion.state & SDL_BUTTON_LMASK) == 0) {
                router_.hover(pixelOf(e.motion.windowID, e.motion.x, e.motion.y));
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) mouseButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) return true;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            const engine::Vec2 at = pixelOf(e.wheel.windowID, x, y);
            router_.nudgeSlider(kZoomStep * static_cast<float>(e.wheel.y > 0 ? 1 : -1), &at);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            return findBinding(e.key.keysym.sym) != nullptr;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) router_.leave();
            return false;
        default:
            return false;
    }
}

void SdlInput::mouseButton(uint8_t button, bool down) {
    if (button != SDL_BUTTON_RIGHT) return;  // the left button arrives as a finger
    input_.setButton("Aim", down);
    aimingWithMouse_ = down;
    // While aiming the pointer stays put and the mouse only turns the view.
    SDL_SetRelativeMouseMode(down ? SDL_TRUE : SDL_FALSE);
}

void SdlInput::key(int32_t code, bool down, bool repeat) {
    const KeyBinding* b = findBinding(code);
    if (!b) return;
    if (b->gameKey && !repeat) input_.setKey(*b->gameKey, down);
    if (b->role == KeyRole::Hold) {
        if (!repeat) input_.setButton(b->button, down);
        if (down && !repeat && std::string_view(b->button) == "Fire1" && !router_.controlsReachable())
            router_.confirm();
        return;
    }
    if (b->role == KeyRole::Look) {
        // Held look keys turn the view each frame; in the menus a press moves the focus.
        size_t slot = lookKeys_.size();
        for (size_t i = 0; i < lookKeyCodes_.size(); ++i)
            if (lookKeyCodes_[i] == code || (slot == lookKeys_.size() && lookKeyCodes_[i] == 0)) slot = i;
        if (slot < lookKeys_.size()) {
            lookKeyCodes_[slot] = down ? code : 0;
            lookKeys_[slot] = down ? b->direction : engine::Vec2{};
        }
        if (down && !router_.controlsReachable()) {
            using engine::FocusMove;
            const engine::Vec2 d = b->direction;
            router_.moveFocus(d.x < 0   ? FocusMove::Left
                              : d.x > 0 ? FocusMove::Right
                              : d.y > 0 ? FocusMove::Up
                                        : FocusMove::Down);
        }
        return;
    }
    if (!down) {
        if (b->role == KeyRole::Next) input_.setButton(b->button, false);
        return;
    }
    switch (b->role) {
        case KeyRole::Zoom:
            router_.nudgeSlider(kZoomStep * b->direction.y);
            break;
        case KeyRole::Next:
            if (repeat) break;
            if (router_.controlsReachable())
                input_.setButton(b->button, true);
            else
                router_.moveFocus((SDL_GetModState() & KMOD_SHIFT) ? engine::FocusMove::Previous
                                                                   : engine::FocusMove::Next);
            break;
        case KeyRole::Confirm:
            if (!repeat && !router_.confirm()) router_.shortcut(engine::Key::Return);
            break;
        case KeyRole::Back:
            if (!repeat) router_.shortcut(engine::Key::Escape);
            break;
        case KeyRole::Help:
            if (!repeat) helpToggle_ = true;
            break;
        case KeyRole::Hold:
        case KeyRole::Look:
        case KeyRole::GameKey:
            break;
    }
}

void SdlInput::frame(float dt) {
    engine::Vec2 d{};
    for (size_t i = 0; i < lookKeys_.size(); ++i)
        if (lookKeyCodes_[i] != 0) d += lookKeys_[i];
    if ((d.x != 0.f || d.y != 0.f) && router_.controlsReachable()) look(d * (kKeyLook * dt));
}

void SdlInput::releaseAll() {
    lookKeyCodes_ = {};
    lookKeys_ = {};
    if (aimingWithMouse_) SDL_SetRelativeMouseMode(SDL_FALSE);
    aimingWithMouse_ = false;
    router_.releaseAll();
    input_.releaseAll();
}

}  // namespace app
