/*
 * Reads the player's progress from the store each time it is enabled and turns it into a fill
 * amount and two labels. It keeps no copy, so a count that changes later shows at the next enable.
 */
#include "game/frontend/LevelBar.h"

#include "engine/platform/progress.h"
#include "game/checked.h"
#include "game/progress/GameManager.h"

namespace game {

void LevelBar::describe(engine::TypeBuilder<LevelBar>& type) {
    type.field("levelBar", &LevelBar::levelBar)
        .field("levelCurrent", &LevelBar::levelCurrent)
        .field("currentMode", &LevelBar::currentMode);
}

// The two label formats differ on purpose: "30 %" while filling, "100%" once full.
void LevelBar::onEnable() {
    engine::Image* bar = checked::live(levelBar, *this);
    if (!engine::progress().hasKey("SelectedMode")) {
        // A new game: no mode was ever chosen.
        GameManager::Mode = 1;
        checked::setLabel(currentMode, "1", *this);
        if (bar) bar->setFillAmount(0.f);
        checked::setLabel(levelCurrent, "0%", *this);
        return;
    }
    const int64_t c = engine::progress().get("counter");
    // A counter of 7 gives fill 0.7 and "70 %"; from 10 on the other branch holds the fill at 1.
    if (c <= 9) {
        if (bar) bar->setFillAmount(static_cast<float>(c) * 0.1f);
        checked::setLabel(levelCurrent, std::to_string(10 * c) + " %", *this);
    } else {
        if (bar) bar->setFillAmount(1.f);
        checked::setLabel(levelCurrent, "100%", *this);
    }
}

}  // namespace game
