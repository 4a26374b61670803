/*
 * Keeps state that scenes share in static fields and turns a mode number into a scene name.
 * Creating a GameManager touches only instance, so the other globals keep their values.
 */
#include "game/progress/GameManager.h"

#include "engine/core/log.h"

namespace game {

int32_t GameManager::Mode = 0;
int32_t GameManager::sceneno = 0;
bool GameManager::NextBtn = false;
bool GameManager::sound = true;
engine::Ref<GameManager> GameManager::instance;

// Repeats the initial values above; a new global needs a line in both places.
void GameManager::resetGlobals() {
    Mode = 0;
    sceneno = 0;
    NextBtn = false;
    sound = true;
    instance.reset();
}

void GameManager::describe(engine::TypeBuilder<GameManager>&) {}

// The first live instance stays registered; a later one stays unregistered, so at most one ever is.
void GameManager::onCreate() {
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        engine::log::debug("{}: a GameManager is already registered; this one stays unregistered", debugName());
    }
}

const char* modeSceneName(int32_t mode) {
    switch (mode) {
        case 1:
            return "FlyStrike";
        case 2:
            return "TankMode";
        case 3:
            return "WaterStrike";
        // Takes mode 4 and also 0, the value before a selection.
        default:
            return "Destruction";
    }
}

}  // namespace game
