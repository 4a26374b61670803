// SDL's fingers, mouse and keys onto the game: fingers (and the mouse, which SDL turns into a finger) go to the
// pointer router; the right mouse button aims and the mouse then looks; the keys do what the key table says, to
// the game while its on-screen controls are in reach and to the menu focus otherwise.
#pragma once
#include <array>
#include <cstdint>

#include "app/desktop/event_pump.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_router.h"

namespace app {

class SdlInput : public EventListener {
public:
    /// Feeds ROUTER and INPUT; both must outlive it.
    SdlInput(engine::PointerRouter& router, engine::Input& input);

    bool handle(const SDL_Event& event) override;
    /// Once per frame, before the engine's: the look keys held turn the view for DT seconds.
    void frame(float dt);
    /// Lets go of everything held (the window lost the focus).
    void releaseAll();
    /// Multiplies every look the player makes (sensitivity, inversion, the slow-down while aiming).
    void setLookScale(engine::Vec2 scale);

    /// True once F1 was pressed since the last call.
    bool takeHelpToggle();

private:
    void key(int32_t code, bool down, bool repeat);
    void mouseButton(uint8_t button, bool down);
    engine::Vec2 pixelsPerPoint(uint32_t windowId) const;
    engine::Vec2 pixelOf(uint32_t windowId, int32_t x, int32_t y) const;
    void look(engine::Vec2 units);

    engine::PointerRouter& router_;
    engine::Input& input_;
    engine::Vec2 lookScale_{1.f, 1.f};
    std::array<engine::Vec2, 8> lookKeys_{};  // the direction of each look key held, by slot
    std::array<int32_t, 8> lookKeyCodes_{};
    bool aimingWithMouse_ = false;
    bool helpToggle_ = false;
};

}  // namespace app
