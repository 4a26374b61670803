// The touch-controls layer: virtual buttons and axes by name, and a few keyboard keys. The desktop maps its
// keyboard, mouse and fingers onto it; tests, scenarios and the autopilot write it directly. Everything written
// is latched at the start of the next frame, so every behaviour of a frame reads the same state.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/engine.h"

namespace engine {

/// The keyboard keys the game reads.
enum class Key : int32_t { Delete, Escape, Return, Space, Backspace, Tab, Left, Right, Up, Down, Count };

/// The key named NAME ("Delete", "Escape", …), or nothing.
std::optional<Key> keyFromName(std::string_view name);
/// The name of KEY ("?" for a value outside the enum).
const char* keyName(Key key);

class Input : public FrameService {
public:
    /// Joins ENGINE's frame and becomes its Input service.
    explicit Input(Engine& engine);
    /// Withdraws from the engine.
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // ---- Reading (what this frame latched); unknown names read as not held / 0 ----
    /// True while button NAME is down this frame.
    bool buttonHeld(std::string_view name) const;
    /// True in the one frame in which button NAME went down.
    bool buttonPressed(std::string_view name) const;
    /// True in the one frame in which button NAME came up.
    bool buttonReleased(std::string_view name) const;
    /// Axis NAME: its set value (−1..1) plus this frame's look delta (unbounded).
    float axis(std::string_view name) const;
    /// True while KEY is down this frame.
    bool keyHeld(Key key) const;
    /// True in the one frame in which KEY went down.
    bool keyPressed(Key key) const;
    /// True in the one frame in which KEY came up.
    bool keyReleased(Key key) const;

    // ---- Writing (seen from the next frame on) ----
    /// Puts button NAME down or up; a down-and-up between two frames still reads as one press.
    void setButton(std::string_view name, bool down);
    /// Presses button NAME for the next frame only; it reads as released in the frame after.
    void tap(std::string_view name);
    /// Sets axis NAME to VALUE, limited to −1..1; it keeps that value until set again.
    void setAxis(std::string_view name, float value);
    /// Adds a look delta to axis NAME for the next frame only; deltas written between two frames add up.
    void addAxisDelta(std::string_view name, float delta);
    /// Puts KEY down or up.
    void setKey(Key key, bool down);
    /// Presses KEY for the next frame only.
    void pressKey(Key key);
    /// Lets go of every button and key and zeroes every axis (the app went to the background).
    void releaseAll();

    /// Latches what was written since the last frame.
    void beginFrame(Engine& engine) override;

private:
    struct Switch {
        bool down = false;      // the writer's state
        bool wentDown = false;  // a press was written since the last latch
        bool held = false;      // latched
        bool pressed = false;   // latched
        bool released = false;  // latched
        void write(bool on);
        void latch();
    };
    struct Axis {
        float value = 0.f;         // the writer's level
        float pendingDelta = 0.f;  // look deltas written since the last latch
        float latchedValue = 0.f;
        float latchedDelta = 0.f;
    };

    const Switch* findButton(std::string_view name) const;
    const Switch* findKey(Key key) const;
    Switch* writableKey(Key key);

    Engine& engine_;
    std::map<std::string, Switch, std::less<>> buttons_;
    std::map<std::string, Axis, std::less<>> axes_;
    Switch keys_[static_cast<int>(Key::Count)];
};

}  // namespace engine
