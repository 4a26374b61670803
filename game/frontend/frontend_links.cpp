/*
 * Reaches the advert mediator through the type registry and calls its methods by name. Both show
 * functions look it up afresh through mediatorFor, which warns and returns null when there is
 * none. A rewarded request also writes the receiver into the mediator before the call.
 */
#include "game/frontend/frontend_links.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "game/frontend/frontend_checks.h"

namespace game::frontend {
namespace {

// Without a mediator there is simply no advert; the screen carries on.
engine::Behaviour* mediatorFor(const engine::Behaviour& caller, std::string_view what) {
    engine::Behaviour* m = adMediator(caller.engine());
    if (!m) engine::log::warn("{}: no {} in the game; {} skipped", who(caller), kAdMediatorType, what);
    return m;
}

}  // namespace

engine::Behaviour* adMediator(const engine::Engine& engine) {
    // An unregistered type and a registered one without a matching object both give null.
    const engine::TypeInfo* info = engine::Registry::global().find(kAdMediatorType);
    return info ? engine.findBehaviourOfType(*info, true) : nullptr;
}

void showRewardedFor(const engine::Behaviour& caller, int32_t receiver) {
    engine::Behaviour* m = mediatorFor(caller, "ShowRewarded_B_A");
    if (!m) return;
    const engine::TypeInfo* type = m->type();
    const engine::FieldInfo* check = type ? type->field("check") : nullptr;
    // The write below goes through an untyped pointer, so the field must be proved an int32_t
    // first; comparing the address of its operations table does that.
    if (check && check->ops == &engine::fieldOps<int32_t>()) {
        *static_cast<int32_t*>(check->access(type->self(m))) = receiver;
    } else {
        engine::log::error(
            "{}: {} has no whole-number field check; the reward would reach the wrong screen, so "
            "ShowRewarded_B_A is skipped",
            who(caller), kAdMediatorType);
        return;
    }
    m->call("ShowRewarded_B_A");
}

void showInterstitial(const engine::Behaviour& caller) {
    if (engine::Behaviour* m = mediatorFor(caller, "ShowInterstitial_B_A")) m->call("ShowInterstitial_B_A");
}

}  // namespace game::frontend
