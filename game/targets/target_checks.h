// The targets' access to scene data and to the level: the engine's checked accessors, a once-per-field guard for
// steps that run every frame, and the lookups tanks and aircraft share.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/scene/checked.h"

namespace game {
class GamePlay;
class playercontroller;
}  // namespace game

namespace game::targets {

using engine::checked::at;
using engine::checked::live;
using engine::checked::liveAt;
using engine::checked::reportEmpty;
using engine::checked::reportOutside;
using engine::checked::who;

/// Remembers which fields a behaviour has reported, so a frame step logs each fault once, not every frame.
class ReportOnce {
public:
    /// True the first time BIT is asked for.
    bool first(uint32_t bit) {
        if (bits_ & bit) return false;
        bits_ |= bit;
        return true;
    }

private:
    uint32_t bits_ = 0;
};

/// The target of REF; when it names nothing, FIELD is logged for OWNER the first time BIT is seen.
template <typename T>
T* liveOnce(const engine::Ref<T>& ref, const engine::Behaviour& owner, std::string_view field, ReportOnce& once,
            uint32_t bit) {
    T* t = ref.get();
    if (!t && once.first(bit)) reportEmpty(owner, field);
    return t;
}

/// Logs that OWNER lacks the component FIELD needs (WHAT names it).
void reportMissing(const engine::Behaviour& owner, std::string_view field, std::string_view what);

/// The level controller of the loaded scene (GamePlay.instance, else the one in the scene), or null.
GamePlay* levelController(const engine::Behaviour& caller);
/// The level controller; without one CALLER logs that STEP was skipped.
GamePlay* levelControllerFor(const engine::Behaviour& caller, std::string_view step);
/// The player controller of the scene, or null.
playercontroller* findPlayerController(const engine::Behaviour& caller);

/// Activates entry 0 of the selected level's Spawner.planes when KILLS has reached that spawner's activeAfter.
void releaseReserve(const engine::Behaviour& caller, const GamePlay& game, int32_t kills);

}  // namespace game::targets
