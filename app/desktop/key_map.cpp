/*
 * Holds the key bindings as one constant table and answers two questions from it: what a key does,
 * and what the help should say. The help takes its key lines from the same rows, so a changed
 * binding and its text stay side by side. Both results point into storage that lasts for the whole
 * program, so callers may keep them.
 */
#include "app/desktop/key_map.h"

#include <SDL2/SDL.h>

#include <vector>

namespace app {
namespace {

using engine::Key;
// Up is positive y, which also makes it the direction that raises a slider.
constexpr engine::Vec2 kLeft{-1, 0}, kRight{1, 0}, kUp{0, 1}, kDown{0, -1};

// Row order is the order of the help. Hold and Next rows must name a button, because the input
// code uses it without a null check. Zoom reads just the y of its direction. Twin keys carry their
// text on the first row alone, so left and right Shift give one help line.
const KeyBinding kBindings[] = {
    {SDLK_SPACE, "Space", KeyRole::Hold, "Fire1", Key::Space, {}, "fire (in the menus: press the focused button)"},
    {SDLK_LSHIFT, "Shift", KeyRole::Hold, "Aim", {}, {}, "aim through the scope while held"},
    {SDLK_RSHIFT, "Shift", KeyRole::Hold, "Aim", {}, {}, nullptr},
    {SDLK_LEFT, "Arrows", KeyRole::Look, nullptr, Key::Left, kLeft, "look around (in the menus: move between buttons)"},
    {SDLK_RIGHT, "Arrows", KeyRole::Look, nullptr, Key::Right, kRight, nullptr},
    {SDLK_UP, "Arrows", KeyRole::Look, nullptr, Key::Up, kUp, nullptr},
    {SDLK_DOWN, "Arrows", KeyRole::Look, nullptr, Key::Down, kDown, nullptr},
    {SDLK_a, "W A S D", KeyRole::Look, nullptr, {}, kLeft, "look around, as the arrows"},
    {SDLK_d, "W A S D", KeyRole::Look, nullptr, {}, kRight, nullptr},
    {SDLK_w, "W A S D", KeyRole::Look, nullptr, {}, kUp, nullptr},
    {SDLK_s, "W A S D", KeyRole::Look, nullptr, {}, kDown, nullptr},
    {SDLK_e, "E / Q", KeyRole::Zoom, nullptr, {}, kUp, "zoom in / out while aiming (or move a slider)"},
    {SDLK_q, "E / Q", KeyRole::Zoom, nullptr, {}, kDown, nullptr},
    {SDLK_TAB, "Tab", KeyRole::Next, "Inventory", Key::Tab, {}, "switch launcher (in the menus: next button)"},
    {SDLK_g, "G", KeyRole::Hold, "ThrowGrenade", {}, {}, "throw a grenade, where the launcher has one"},
    {SDLK_f, "F", KeyRole::Hold, "Melee", {}, {}, "melee"},
    {SDLK_RETURN, "Enter", KeyRole::Confirm, nullptr, Key::Return, {}, "confirm: press the focused or main button"},
    {SDLK_KP_ENTER, "Enter", KeyRole::Confirm, nullptr, Key::Return, {}, nullptr},
    {SDLK_ESCAPE,
     "Escape",
     KeyRole::Back,
     nullptr,
     Key::Escape,
     {},
     "back; pause a level; leave the game from the menu"},
    {SDLK_BACKSPACE, "Backspace", KeyRole::Back, nullptr, Key::Backspace, {}, nullptr},
    {SDLK_DELETE, "Delete", KeyRole::GameKey, nullptr, Key::Delete, {}, "in the main menu: erase all progress"},
    {SDLK_F1, "F1", KeyRole::Help, nullptr, {}, {}, "show or hide this help"},
};

// The mouse actions, F3 and F11 have no row in the table, so their lines are written here and must
// be kept in step by hand.
std::vector<HelpLine> makeHelp() {
    std::vector<HelpLine> lines = {
        {"Left click", "press a button; on the view: fire"},
        {"Left drag", "on the view: look around; on a slider: move it"},
        {"Right button", "aim while held; moving the mouse then looks"},
        {"Wheel", "zoom while aiming (or move the slider under the pointer)"},
    };
    for (const KeyBinding& b : kBindings)
        if (b.help) lines.push_back({b.label, b.help});
    lines.push_back({"F3", "frame time"});
    lines.push_back({"F11, Alt+Enter", "fullscreen on or off"});
    return lines;
}

}  // namespace

std::span<const KeyBinding> keyBindings() {
    return kBindings;
}

// The first matching row wins, so a second row for the same key code would never be found.
const KeyBinding* findBinding(int32_t key) {
    for (const KeyBinding& b : kBindings)
        if (b.key == key) return &b;
    return nullptr;
}

std::span<const HelpLine> helpLines() {
    // Built on the first call and left unchanged afterwards, which keeps the returned span valid.
    static const std::vector<HelpLine> lines = makeHelp();
    return lines;
}

}  // namespace app
