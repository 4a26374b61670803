// Spawner — a level's register of targets (the player controller pauses and resumes them through it, tanks and
// aircraft release its reserve group); it can also run a wave that activates the targets one after another.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/ui_call.h"

namespace game {

class GamePlay;
class playercontroller;

class Spawner : public engine::Behaviour {
public:
    // Scene data
    std::string scenename;
    std::string target;
    std::vector<engine::Ref<engine::SceneObject>> Targets;  // the level's target roots, in wave order
    std::vector<engine::Ref<engine::SceneObject>> planes;   // reserve aircraft groups; entry 0 is used
    int32_t activeAfter = 0;                                // kills at which planes[0] may be released
    int32_t spawnstartdelay = 0;
    int32_t spawndelay = 0;  // seconds between two activations
    int32_t totalspawn = 0;  // entries a finite wave activates
    std::vector<engine::UiCall> WaveComplete;
    std::vector<engine::UiCall> WaveStarts;
    int32_t maxActiveNpcs = 0;
    bool infinitePlanes = false;
    std::vector<engine::Ref<engine::SceneObject>> TargetsList;  // activated and not yet unregistered

    /// After DURATION seconds, activates the next entry of Targets and registers it.
    engine::Routine SpawnTargets(float duration);
    /// After DURATION seconds, fires WaveStarts.
    engine::Routine WaveStarted(float duration);
    /// Takes TARGET off the register; the last one of a finished wave fires WaveComplete.
    void UnRegisterSpawnTarget(engine::Ref<engine::SceneObject> target);
    /// Activates the reserve group planes[0] once KILLS has reached activeAfter (a level without one has none).
    void releaseReserve(int32_t kills);

    static void describe(engine::TypeBuilder<Spawner>& type);

private:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    int32_t killdZombies = 0;   // removals from the register
    int32_t spawnedamount = 0;  // entries activated so far: the index of the next one
    bool spawncall = false;     // a further activation may be scheduled
    engine::Ref<GamePlay> game;
    engine::Ref<game::playercontroller> playercontroller;
};

}  // namespace game
