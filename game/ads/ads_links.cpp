/*
 * Turns a payout code into a registered type name, and that name into a call on a loaded
 * behaviour. The names sit in one shared object that is read at each lookup, so a changed name
 * takes effect at the next payout.
 */
#include "game/ads/ads_links.h"

#include "engine/core/log.h"

namespace game::ads {

RewardReceivers& rewardReceivers() {
    static RewardReceivers receivers;
    return receivers;
}

// The view points into the shared strings, so it must not be kept across a change to them.
std::string_view rewardReceiverType(int32_t check) {
    switch (check) {
        case 1:
            return rewardReceivers().mainMenu;
        case 0:
            return rewardReceivers().weaponScreen;
        default:
            return {};
    }
}

bool giveReward(const engine::Behaviour& caller, std::string_view type) {
    // An unregistered name ends in the same warning as a registered type with no loaded instance.
    const engine::TypeInfo* info = engine::Registry::global().find(type);
    // The screen singletons stay set while their object is switched off, so an inactive screen still counts.
    engine::Behaviour* receiver = info ? caller.engine().findBehaviourOfType(*info, true) : nullptr;
    if (!receiver) {
        engine::log::warn("{}: no {} is loaded; the reward goes to nobody", who(caller), type);
        return false;
    }
    return receiver->call("GiveReward");
}

std::string who(const engine::Behaviour& b) {
    std::string name = b.type() ? b.type()->name : std::string("behaviour");
    if (b.objectRef()) name += " on " + b.object().path();
    return name;
}

bool idSet(const engine::Behaviour& caller, const std::string& id, std::string_view field) {
    if (!id.empty()) return true;
    engine::log::error("{}: {} is empty; step skipped", who(caller), field);
    return false;
}

}  // namespace game::ads
