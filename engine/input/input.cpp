/*
 * Two sides of state are kept for each button, key and axis: the writers change down, wentDown,
 * value and pendingDelta, while the queries read only held, pressed, released and the latched axis
 * numbers. beginFrame alone carries the first side over to the second. A press is remembered in
 * wentDown apart from the level in down, so it outlives a release that comes before the latch.
 * Buttons and axes get their map entry on the first write that needs one; keys sit in an array
 * indexed by the enum, so both key lookups pass validKey first.
 */
#include "engine/input/input.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"

namespace engine {
namespace {
// Indexed by the value of Key, so the order must follow the enum. The assertion below catches a
// wrong count but not two names swapped.
constexpr const char* kKeyNames[] = {"Delete", "Escape", "Return", "Space", "Backspace",
                                     "Tab",    "Left",   "Right",  "Up",    "Down"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

bool validKey(Key key) {
    return key >= Key::Delete && key < Key::Count;
}
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* keyName(Key key) {
    return validKey(key) ? kKeyNames[static_cast<int>(key)] : "?";
}

// Only the change from up to down counts as a press, so writing down again while held does not
// press twice.
void Input::Switch::write(bool on) {
    if (on && !down) wentDown = true;
    down = on;
}

// Down and up written between two latches leave down false and wentDown true: this latch gives
// held and pressed, the next gives released. Up and down again while held reads as a new press
// without a release.
void Input::Switch::latch() {
    const bool was = held;
    // A press released again before the frame (a quick tap) still holds for the one frame that sees it.
    held = down || wentDown;
    pressed = wentDown;
    released = was && !held;
    wentDown = false;
}

Input::Input(Engine& engine) : engine_(engine) {
    engine_.addFrameService(*this);
    engine_.provide<Input>(this);
}

Input::~Input() {
    // Another Input may have taken over the service since; it must stay registered.
    if (engine_.service<Input>() == this) engine_.provide<Input>(nullptr);
    engine_.removeFrameService(*this);
}

const Input::Switch* Input::findButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

const Input::Switch* Input::findKey(Key key) const {
    return validKey(key) ? &keys_[static_cast<int>(key)] : nullptr;
}

// Writes to a bad key are logged, while reads through findKey quietly give false.
Input::Switch* Input::writableKey(Key key) {
    if (validKey(key)) return &keys_[static_cast<int>(key)];
    log::error("input: key {} does not exist", static_cast<int32_t>(key));
    return nullptr;
}

bool Input::buttonHeld(std::string_view name) const {
    const Switch* s = findButton(name);
    return s && s->held;
}

bool Input::buttonPressed(std::string_view name) const {
    const Switch* s = findButton(name);
    return s && s->pressed;
}

bool Input::buttonReleased(std::string_view name) const {
    const Switch* s = findButton(name);
    return s && s->released;
}

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.f : it->second.latchedValue + it->second.latchedDelta;
}

bool Input::keyHeld(Key key) const {
    const Switch* s = findKey(key);
    return s && s->held;
}

bool Input::keyPressed(Key key) const {
    const Switch* s = findKey(key);
    return s && s->pressed;
}

bool Input::keyReleased(Key key) const {
    const Switch* s = findKey(key);
    return s && s->released;
}

void Input::setButton(std::string_view name, bool down) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) {
        if (!down) return;  // letting go of a button never pressed changes nothing
        it = buttons_.try_emplace(std::string(name)).first;
    }
    it->second.write(down);
}

// down is left alone, so tapping a button that is already held presses it again without letting it
// go.
void Input::tap(std::string_view name) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.try_emplace(std::string(name)).first;
    it->second.wentDown = true;
}

void Input::setAxis(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        log::error("input: axis {} set to {}; ignored", name, value);
        return;
    }
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.try_emplace(std::string(name)).first;
    it->second.value = clamp(value, -1.f, 1.f);
}

void Input::addAxisDelta(std::string_view name, float delta) {
    // One NaN added here would turn the whole sum for the frame into NaN.
    if (!std::isfinite(delta)) {
        log::error("input: axis {} given a delta of {}; ignored", name, delta);
        return;
    }
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.try_emplace(std::string(name)).first;
    it->second.pendingDelta += delta;
}

void Input::setKey(Key key, bool down) {
    if (Switch* s = writableKey(key)) s->write(down);
}

void Input::pressKey(Key key) {
    if (Switch* s = writableKey(key)) s->wentDown = true;
}

// The latched flags stay, so the current frame keeps its view and the next latch reports released
// for whatever was held. Clearing wentDown as well drops presses that no frame has seen.
void Input::releaseAll() {
    for (auto& [name, s] : buttons_) s.down = s.wentDown = false;
    for (Switch& s : keys_) s.down = s.wentDown = false;
    for (auto& [name, a] : axes_) a.value = a.pendingDelta = 0.f;
}

void Input::beginFrame(Engine&) {
    for (auto& [name, s] : buttons_) s.latch();
    for (Switch& s : keys_) s.latch();
    for (auto& [name, a] : axes_) {
        a.latchedValue = a.value;
        a.latchedDelta = a.pendingDelta;
        // The level in value carries on from frame to frame, but a delta must count once.
        a.pendingDelta = 0.f;
    }
}

}  // namespace engine
