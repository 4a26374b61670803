/*
 * Carries out one service step by matching the action name and forwarding to the engine service
 * behind it. Adverts and platform are handled first and return early, so they work without an
 * input layer, which the remaining actions require. Services are looked up on each call, and an
 * unknown action ends in false with why set.
 */
#include "app/scenario_services.h"

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/sdk/ad_network_a.h"
#include "engine/sdk/ad_network_b.h"

namespace app {

bool ScenarioServices::apply(const std::string& action, const std::string& name, float value, std::string& why) {
    if (action == "ads" || action == "platform") {
        if (action == "ads") {
            // Parsed before either network is touched, so a bad name changes nothing. Both
            // networks get the same policy, and one that is not registered is skipped.
            auto policy = engine::parseAdPolicy(name);
            if (!policy) return why = "ads is ready, none, skip or fail, not " + name, false;
            if (auto* a = engine_.service<engine::AdNetworkA>()) a->setPolicy(*policy);
            if (auto* b = engine_.service<engine::AdNetworkB>()) b->setPolicy(*policy);
            return true;
        }
        auto id = engine::parsePlatformId(name);
        auto* platform = engine_.service<engine::Platform>();
        if (!id || !platform) return why = "platform is desktop, android or ios, not " + name, false;
        platform->setId(*id);
        return true;
    }
    auto* input = engine_.service<engine::Input>();
    if (!input) return why = "no input layer", false;
    if (action == "hold")
        input->setButton(name, true);
    else if (action == "release")
        input->setButton(name, false);
    else if (action == "tap")
        input->tap(name);
    else if (action == "axis") {
        input->setAxis(name, value);
    } else if (action == "key") {
        // Key names are resolved here and an unknown one fails the step; button and axis names are
        // passed on as written.
        auto key = engine::keyFromName(name);
        if (!key) return why = "no key " + name, false;
        input->pressKey(*key);
    } else {
        return why = "unknown action " + action, false;
    }
    return true;
}

}  // namespace app
