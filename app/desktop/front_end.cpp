/*
 * Joins the game to the player's side of things: interface overlays, sound, input and settings.
 * The constructor builds the input and interruption handlers, init adds what can fail or needs
 * graphics, and listen hooks the handlers to the event pump. From then on beforeFrame runs ahead
 * of each engine frame, bringing window, settings store and input into step. The destructor takes
 * back what was set on the game and graphics, which outlive this object.
 */
#include "app/desktop/front_end.h"

#include "app/desktop/audio_device.h"
#include "app/desktop/gl_window.h"
#include "app/desktop/interruptions.h"
#include "app/desktop/key_map.h"
#include "app/desktop/model_pictures.h"
#include "app/desktop/sdl_input.h"
#include "app/game_host.h"
#include "engine/core/log.h"
#include "engine/gfx/graphics.h"
#include "engine/ui/screen.h"

namespace app {

FrontEnd::FrontEnd(GameHost& game, engine::gfx::Graphics& graphics, const FrontEndOptions& options)
    : game_(game),
      graphics_(graphics),
      options_(options),
      router_(std::make_unique<engine::PointerRouter>(game.engine())) {
    // The screens are laid out for 1280 × 720 and keep their shapes in any window.
    engine::Screen::setReferenceSize({1280.f, 720.f});
    game_.services().adsA().setViewerCloses(options.viewerAds);
    game_.services().adsB().setViewerCloses(options.viewerAds);
    input_ = std::make_unique<SdlInput>(*router_, game_.services().input());
    // Both callbacks run later than this. The sound device is opened only in init, and may be
    // missing even then, so it is checked at each call.
    interruptions_ = std::make_unique<Interruptions>(
        game_,
        [this](bool away) {
            if (audio_) audio_->setPaused(away);
        },
        [this] { input_->releaseAll(); });

    std::vector<std::pair<std::string, std::string>> rows;
    for (const HelpLine& line : helpLines()) rows.emplace_back(line.keys, line.action);
    help_.setContent("Keys and mouse", std::move(rows));
}

FrontEnd::~FrontEnd() {
    if (pump_) {
        pump_->remove(*interruptions_);
        pump_->remove(*input_);
    }
    // When init failed early, no overlay was added and there is none to remove.
    if (overlaysAdded_) {
        graphics_.removeOverlay(help_);
        graphics_.removeOverlay(ui_);
    }
    // The mixer must let go of the device here, since the member that owns it is destroyed right
    // after this body.
    if (audio_) game_.services().audio().setOutput(nullptr);
    game_.services().adsA().setViewerCloses(false);
    game_.services().adsB().setViewerCloses(false);
    engine::Screen::setReferenceSize({0.f, 0.f});
}

bool FrontEnd::init(std::string& error) {
    if (!ui_.init(engine::gfx::GlslDialect::Desktop330, error)) return false;
    // The pictures first: their studio draws with a drawing of its own, before the interface joins this one.
    takeModelPictures(game_.services().render().sprites(), game_.content().root(),
                      engine::gfx::GlslDialect::Desktop330);
    graphics_.addOverlay(ui_);
    graphics_.addOverlay(help_);
    overlaysAdded_ = true;

    if (options_.sound) {
        std::string why;
        audio_ = AudioDevice::open(why);
        // A missing sound device is only a warning: init still succeeds and the mixer is left
        // without an output.
        if (audio_) {
            game_.services().audio().setOutput(audio_.get());
            engine::log::info("sound through SDL's {} driver", audio_->driver());
        } else {
            engine::log::warn("{}; the game plays without sound", why);
        }
    } else {
        engine::log::info("sound is off");
    }
    return true;
}

void FrontEnd::listen(EventPump& pump) {
    pump_ = &pump;
    // Interruptions come before input, so they see an event first.
    pump.add(*interruptions_);
    pump.add(*input_);
}

void FrontEnd::beforeFrame(float dt, GlWindow* window) {
    if (window) {
        int32_t width = 0, height = 0;
        window->drawableSize(width, height);
        if (width > 0 && height > 0) engine::Screen::setSize(width, height);
    }
    if (input_->takeHelpToggle()) help_.setShown(!help_.shown());
    // Settings go first, so the look scale is up to date when the input works out this frame.
    applySettings(window);
    input_->frame(dt);
}

void FrontEnd::applySettings(GlWindow* window) {
    engine::SettingsStore& store = game_.settings();
    // Equal revisions mean the store has not changed since it was last applied, so a difference
    // must come from the window. If the store changed too, this is skipped and the store wins
    // below. Recording the new revision keeps the change from being applied back.
    if (window && appliedSettings_ == store.revision() && window->fullscreen() != store.get().fullscreen) {
        // F11 or Alt+Enter changed it: the setting follows, so the next start opens the same way.
        engine::Settings s = store.get();
        s.fullscreen = window->fullscreen();
        store.set(s);
        appliedSettings_ = store.revision();
    }
    const engine::Settings& s = store.get();
    if (appliedSettings_ != store.revision()) {
        // At the start a window opened fullscreen by --fullscreen stays so, whatever the setting says.
        const bool asked = appliedSettings_ == ~0ull && window && window->fullscreen();
        appliedSettings_ = store.revision();
        game_.services().audio().setMusicVolume(s.musicVolume);
        game_.services().audio().setSoundVolume(s.soundVolume);
        if (window && !asked && window->fullscreen() != s.fullscreen) window->setFullscreen(s.fullscreen);
    }
    // Aiming through the scope turns the view slower, as the player asked.
    const bool aiming = game_.services().input().buttonHeld("Aim");
    const float slow = aiming ? s.aimSlowdown : 1.f;
    // Set every frame, because aiming changes without a new revision. With both sensitivities 2, a
    // slowdown of 0.5 and inverted look, aiming gives 1 across and -1 up and down.
    input_->setLookScale({s.lookSensitivityX * slow, s.lookSensitivityY * slow * (s.invertLook ? -1.f : 1.f)});
}

}  // namespace app
