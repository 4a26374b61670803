// What happens when the player leaves the game for a moment (another window takes the focus, the window is
// minimised, a phone goes to the background): a running level pauses through its own pause, so its pause dialog
// is there on return; the sound stops; the progress and settings are written. Coming back restarts the sound and
// nothing else: the player resumes the level.
#pragma once
#include <functional>

#include "app/desktop/event_pump.h"

namespace app {

class GameHost;

class Interruptions : public EventListener {
public:
    /// Acts on GAME; SOUND(true) stops the sound device, SOUND(false) restarts it; LETGO releases held input.
    Interruptions(GameHost& game, std::function<void(bool)> sound, std::function<void()> letGo);

    bool handle(const SDL_Event& event) override;
    /// The player left: pause, silence, save.
    void leave();
    /// The player came back: the sound plays again.
    void comeBack();
    /// True while the player is away.
    bool away() const { return away_; }

private:
    GameHost& game_;
    std::function<void(bool)> sound_;
    std::function<void()> letGo_;
    bool away_ = false;
};

}  // namespace app
