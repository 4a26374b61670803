// Where the advert code reaches other subsystems and the engine's services. The reward receivers are screens of
// the front end, reached by their registered type names so this subsystem builds and runs without them; only
// this file knows those names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/engine.h"

namespace game::ads {

/// Registered type names of the screens a rewarded-video payout goes to.
struct RewardReceivers {
    std::string mainMenu = "MainMenus";            // `check` 1
    std::string weaponScreen = "InventorySystem";  // `check` 0
};

/// The receivers in use; tests point them at stand-ins.
RewardReceivers& rewardReceivers();
/// The registered type name of the receiver `check` names, or empty when it names nobody.
std::string_view rewardReceiverType(int32_t check);
/// Calls GiveReward on the loaded behaviour of TYPE; false (logged for CALLER) when none is loaded.
bool giveReward(const engine::Behaviour& caller, std::string_view type);

/// "Type on path/of/object", for log lines.
std::string who(const engine::Behaviour& b);

/// The engine's service T, or null with an error naming CALLER and WHAT it needed it for.
template <typename T>
T* serviceFor(const engine::Behaviour& caller, std::string_view name, std::string_view what) {
    T* service = caller.engine().template service<T>();
    if (!service) engine::log::error("{}: no {} in this run; {} skipped", who(caller), name, what);
    return service;
}

/// False (logged for CALLER, naming FIELD) when the id in FIELD is empty.
bool idSet(const engine::Behaviour& caller, const std::string& id, std::string_view field);

}  // namespace game::ads
