/*
 * At start, asks ad network B once whether a rewarded video is ready and, if so, switches on the
 * listed buttons; nothing here switches one off, so a button the scene already shows stays visible
 * without a video.
 */
#include "game/level/ReviveFunction.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/sdk/ad_network_b.h"
#include "game/checked.h"

namespace game {

void ReviveFunction::describe(engine::TypeBuilder<ReviveFunction>& type) {
    type.field("Revivebtn", &ReviveFunction::Revivebtn).method("Revive", &ReviveFunction::Revive);
}

void ReviveFunction::Revive() {}

// Decided once: a video that loads later does not bring the buttons up.
void ReviveFunction::onStart() {
    engine::AdNetworkB* network = engine().service<engine::AdNetworkB>();
    if (!network) {
        engine::log::error("{}: no ad network B; the revive buttons stay as they are", checked::who(*this));
        return;
    }
    if (!network->isReady("rewardedVideo")) return;
    // An entry with no live object is skipped, and the others still come up.
    for (size_t i = 0; i < Revivebtn.size(); ++i)
        if (engine::SceneObject* button = checked::liveAt(Revivebtn, static_cast<int64_t>(i), *this))
            button->setActive(true);
}

}  // namespace game
