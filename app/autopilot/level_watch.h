// Watches the level in play and tells how it went: which end it came to (or that it is unfinished), kills
// against targets, rockets fired against the budget, game time against the limit, health lost, civilians hit,
// frames and wall time. It reads the level controller and the launcher, never the autopilot, so a replay (with
// no autopilot) reports the same way. A level run ends with its result as one JSON line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/engine.h"

namespace game {
class GamePlay;
class RPG;
}  // namespace game

namespace app::autopilot {

/// One level run's result line.
struct LevelResult {
    int32_t mode = 0;
    int32_t level = -1;
    int32_t gun = 0;
    uint32_t seed = 0;
    std::string result = "unfinished";  // completed, time over, rockets ended, killed, failed, wrong target, unfinished
    int32_t kills = 0;
    int32_t targets = 0;
    int32_t rockets = 0;
    int32_t budget = 0;   // the level's rockets; 0 is unlimited
    double time = 0.0;    // seconds of game time played
    int32_t limit = 0;    // the level's time limit; 0 is none
    double health = 0.0;  // lost
    int32_t civilians = 0;
    int64_t frames = 0;
    double wallMs = 0.0;
    double slowestMs = 0.0;  // the slowest frame
};

/// RESULT as its one-line JSON text.
std::string resultLine(const LevelResult& result);
/// True when lines A and B tell the same run: equal in everything but the wall-clock fields.
bool sameRun(const std::string& a, const std::string& b);

class LevelWatch {
public:
    /// Follows the levels played in ENGINE under SEED; an end may be taken back by a revive within REVIVEWAIT
    /// unscaled seconds (0: every end is final at once).
    LevelWatch(engine::Engine& engine, uint32_t seed, float reviveWait);

    /// After each frame, with the frame's wall time: follows the level; true once it has ended for good.
    bool afterFrame(double frameMs);
    /// True while a level scene is up.
    bool inLevel() const { return current_.get() != nullptr; }
    /// True once the level in play has ended for good.
    bool ended() const { return final_; }
    /// The level's result (its result "unfinished" until it ends).
    const LevelResult& result() const { return result_; }
    /// Lets go of an ended level; the next level scene begins a new result.
    void next();

private:
    enum End : int32_t { Completed, WrongTarget, Failed, Killed, TimeOver, EndCount };

    void begin(game::GamePlay& game);
    void follow(game::GamePlay& game, double frameMs);
    void countCivilians(const engine::SceneObject& object);
    engine::SceneObject* dialog(game::GamePlay& game, int32_t end) const;
    const char* endName(game::GamePlay& game, int32_t end) const;
    game::RPG* launcher(game::GamePlay& game) const;

    engine::Engine& engine_;
    uint32_t seed_;
    float reviveWait_;
    engine::Ref<engine::Behaviour> current_;   // the level controller in play
    engine::Ref<engine::Behaviour> finished_;  // an ended level's, which stays until its scene goes
    LevelResult result_;
    bool shown_[EndCount] = {};
    int32_t end_ = -1;      // the end that came, waiting to become final
    float sinceEnd_ = 0.f;  // unscaled seconds since it came
    bool final_ = false;
    int32_t loaded_ = -1;     // the launcher's loaded rockets last frame
    float healthWas_ = -1.f;  // the health bar last frame
    std::vector<engine::Ref<engine::Object>> civiliansHit_;
};

}  // namespace app::autopilot
