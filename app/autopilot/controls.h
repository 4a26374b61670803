// The player's hands: the touch-controls layer (buttons and axes by name, look-pad deltas) and presses of
// on-screen buttons through their own click. The autopilot acts only through these, and a replay plays the
// same operations back. Everything done between two frames is kept for the recorder until it is taken.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/autopilot/trace.h"
#include "engine/scene/engine.h"

namespace engine {
class Button;
}

namespace app::autopilot {

class Controls {
public:
    explicit Controls(engine::Engine& engine) : engine_(engine) {}

    /// Puts button NAME down or up (nothing when it already is).
    void hold(std::string_view name, bool down);
    /// Presses button NAME for the next frame only.
    void tap(std::string_view name);
    /// Moves the look pad: DELTA on axis NAME for the next frame.
    void look(std::string_view name, float delta);
    /// Clicks BUTTON as a pointer would; false when it is not clickable.
    bool click(engine::Button& button);
    /// Lets go of every button this hand holds.
    void releaseAll();

    /// Carries out OP (as recorded); false with ERROR when a click finds no button where the recording had one.
    bool apply(const TraceOp& op, std::string& error);

    /// What was done since the last clearDone(), in order.
    const std::vector<TraceOp>& done() const { return done_; }
    /// Forgets what was done (after the recorder took it).
    void clearDone() { done_.clear(); }

private:
    void record(TraceOp::Kind kind, std::string_view name, float value = 0.f);

    engine::Engine& engine_;
    std::map<std::string, bool, std::less<>> held_;
    std::vector<TraceOp> done_;
};

/// The child indices from its scene's roots down to OBJECT.
void indexPath(const engine::SceneObject& object, std::vector<int32_t>& out);

}  // namespace app::autopilot
