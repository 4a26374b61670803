// What makes the drawn game one a person plays: the interface drawn over the 3D view at the 1280×720 reference
// size, fingers, mouse and keys on it, the sound device, the player's settings put into effect, the key help (F1),
// adverts that wait for the viewer to close them, and the pause when the window loses the focus. The desktop
// runner and the screenshot path each make one around their game and drawing.
#pragma once
#include <memory>
#include <string>

#include "app/desktop/event_pump.h"
#include "engine/gfx/help_overlay.h"
#include "engine/gfx/ui_pass.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/pointer_router.h"

namespace engine::gfx {
class Graphics;
}

namespace app {

class GameHost;
class GlWindow;
class AudioDevice;
class SdlInput;
class Interruptions;

struct FrontEndOptions {
    bool sound = true;      // open the sound device (off: --mute, screenshots)
    bool viewerAds = true;  // adverts stay up until closed (off: screenshots, where nobody closes them)
};

class FrontEnd {
public:
    /// Joins GAME and GRAPHICS; both must outlive it.
    FrontEnd(GameHost& game, engine::gfx::Graphics& graphics, const FrontEndOptions& options);
    /// Leaves the drawing, the sound and the engine as they were.
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    /// Readies the drawing in the current GL context (fonts, model pictures) and the sound; false with why in ERROR
    /// when the interface cannot be drawn. No sound device is a warning, not an error.
    bool init(std::string& error);
    /// Listens to PUMP's events (fingers, mouse, keys, focus) until destroyed; PUMP must outlive it.
    void listen(EventPump& pump);
    /// Once per frame, after the events and before the engine's frame of DT seconds: the held keys act, the
    /// settings take effect (WINDOW, when given, follows the fullscreen setting and F11 follows back).
    void beforeFrame(float dt, GlWindow* window);

    /// The pointer router the events feed (tests find the widgets' places through its tree).
    engine::PointerRouter& router() { return *router_; }
    /// The interface's drawing.
    engine::gfx::UiPass& ui() { return ui_; }
    /// True when sound is playing through a device.
    bool hasSound() const { return audio_ != nullptr; }
    /// The sound device, or null.
    const AudioDevice* audio() const { return audio_.get(); }
    /// The key help card.
    engine::gfx::HelpOverlay& help() { return help_; }

private:
    void applySettings(GlWindow* window);

    GameHost& game_;
    engine::gfx::Graphics& graphics_;
    FrontEndOptions options_;
    std::unique_ptr<engine::PointerRouter> router_;
    engine::gfx::UiPass ui_;
    engine::gfx::HelpOverlay help_{ui_};
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<Interruptions> interruptions_;
    EventPump* pump_ = nullptr;
    uint64_t appliedSettings_ = ~0ull;
    bool overlaysAdded_ = false;
};

}  // namespace app
