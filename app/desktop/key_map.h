// The desktop's keys and mouse buttons in one table: what each does in play and in the menus. The input mapping
// reads it, the help overlay (F1) and the README show it.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/input/input.h"
#include "engine/math/vec.h"

namespace app {

/// What a key does.
enum class KeyRole {
    Hold,     // holds a virtual button of the input layer while down ("Fire1", "Aim")
    Look,     // turns the view while down, in play; moves the menu focus otherwise
    Zoom,     // moves the zoom slider (or the slider in reach) up or down
    Next,     // the next launcher in play ("Inventory"); the next button in the menus
    Confirm,  // presses the focused (or default) button
    Back,     // back or pause: presses the button in reach that answers to Escape
    GameKey,  // only passed on to the game as a key (Delete)
    Help,     // shows or hides the key help
};

struct KeyBinding {
    int32_t key;        // SDL key code
    const char* label;  // as the help shows it
    KeyRole role;
    const char* button = nullptr;             // Hold: the virtual button
    std::optional<engine::Key> gameKey = {};  // passed to the game too
    engine::Vec2 direction = {};              // Look and Zoom
    const char* help = nullptr;               // what the help says it does; null: shown with the row above
};

/// Every key binding, in the order the help lists them.
std::span<const KeyBinding> keyBindings();
/// The binding of SDL key code KEY, or null.
const KeyBinding* findBinding(int32_t key);

/// One line of the help: the keys (or mouse) and what they do.
struct HelpLine {
    std::string keys;
    std::string action;
};
/// The help, keys and mouse, one line per action.
std::span<const HelpLine> helpLines();

}  // namespace app
