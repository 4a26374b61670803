// The process-wide game globals. They live in static fields from process start and outlast every scene;
// the behaviour itself only registers the first live instance.
#pragma once
#include <cstdint>

#include "engine/scene/behaviour.h"

namespace game {

class GameManager : public engine::Behaviour {
public:
    static int32_t Mode;     // current mode 1..4; 0 until level selection sets it
    static int32_t sceneno;  // the chosen mode again, for re-selection
    static bool NextBtn;     // a level was just completed and a next one exists
    static bool sound;       // sound switched on
    static engine::Ref<GameManager> instance;

    /// Puts every global back to its process-start value (a fresh process; tests use it).
    static void resetGlobals();

    static void describe(engine::TypeBuilder<GameManager>& type);

private:
    void onCreate() override;
};

/// The scene name of a mode number: 1 "FlyStrike", 2 "TankMode", 3 "WaterStrike", anything else "Destruction".
const char* modeSceneName(int32_t mode);

}  // namespace game
