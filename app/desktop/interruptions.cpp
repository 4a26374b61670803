/*
 * Turns SDL's focus, visibility and background events into one departure and one return. A single
 * flag pairs them, so a burst of events for the same departure acts once. Leaving pauses a running
 * level, releases input, stops the sound and saves, in that order, while returning just restarts
 * the sound.
 */
#include "app/desktop/interruptions.h"

#include <SDL2/SDL.h>

#include "app/game_host.h"
#include "engine/core/log.h"
#include "game/level/GamePlay.h"

namespace app {
namespace {

// A level is running when time moves and none of its dialogs is up (the briefing, the pause, an end).
bool running(const game::GamePlay& level, const engine::Engine& engine) {
    if (!level.isActiveAndEnabled() || engine.time().timeScale() <= 0.f) return false;
    // An unset dialog reference counts as not showing. Checking the dialogs keeps a pause from
    // being laid over a briefing or an end screen.
    for (const auto* dialog : {&level.ObjectiveDG, &level.PauseDG, &level.LevelCompleteDG, &level.TimeOverDG,
                               &level.RocketsEnded, &level.LevelFailedDG, &level.wrongTagretFailed})
        if (const engine::SceneObject* o = dialog->get(); o && o->activeInHierarchy()) return false;
    return true;
}

}  // namespace

Interruptions::Interruptions(GameHost& game, std::function<void(bool)> sound, std::function<void()> letGo)
    : game_(game), sound_(std::move(sound)), letGo_(std::move(letGo)) {}

bool Interruptions::handle(const SDL_Event& e) {
    if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) {
        leave();
        return false;
    }
    if (e.type == SDL_APP_DIDENTERFOREGROUND) {
        comeBack();
        return false;
    }
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            leave();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            comeBack();
            break;
        default:
            break;
    }
    return false;
}

void Interruptions::leave() {
    // Minimising can send both a focus loss and a minimise event; the second stops here.
    if (away_) return;
    away_ = true;
    engine::Engine& engine = game_.engine();
    if (game::GamePlay* level = game::GamePlay::find(engine); level && running(*level, engine)) {
        engine::log::info("the window lost the focus: the level pauses");
        level->Pause();
    }
    // Keys let go while another window has the focus may never be reported here, so a held fire or
    // aim would otherwise stay down.
    if (letGo_) letGo_();
    if (sound_) sound_(true);
    game_.saveNow();
}

void Interruptions::comeBack() {
    if (!away_) return;
    away_ = false;
    if (sound_) sound_(false);
}

}  // namespace app
