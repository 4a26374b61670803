/*
 * Gates the main menu behind a stored flag: creation jumps straight to the menu when "accept"
 * holds 1; otherwise the screen waits for Accept, which stores the flag and loads the same scene.
 */
#include "game/frontend/PrivacyPolicy.h"

#include "engine/platform/progress.h"
#include "engine/scene/engine.h"
#include "engine/sdk/ad_network_b.h"
#include "game/checked.h"

namespace game {
namespace {
constexpr int32_t kMainMenuBuildIndex = 1;
}

void PrivacyPolicy::describe(engine::TypeBuilder<PrivacyPolicy>& type) {
    type.field("links", &PrivacyPolicy::links)
        .method("PrivacyPolicySite", &PrivacyPolicy::PrivacyPolicySite)
        .method("Accept", &PrivacyPolicy::Accept);
}

// Consent is asked once: a player who accepted before never sees this screen again.
void PrivacyPolicy::onCreate() {
    if (engine::progress().get("accept") == 1) engine().loadScene(kMainMenuBuildIndex);
}

void PrivacyPolicy::PrivacyPolicySite(std::string privacylink) {
    frontend::openAddress(*this, privacylink.empty() ? links.privacyPolicy : privacylink);
}

void PrivacyPolicy::Accept() {
    // A missing ad service skips only this hand-over; the flag is still stored and the menu still
    // loads.
    if (auto* adsB = checked::serviceFor<engine::AdNetworkB>(*this, "AdNetworkB", "handing over the consent")) {
        engine::AdMetaData gdpr("gdpr");
        gdpr.set("consent", "true");
        adsB->setMetaData(gdpr);
    }
    // onCreate compares with exactly 1, so this value and that test must change together.
    engine::progress().set("accept", 1);
    engine().loadScene(kMainMenuBuildIndex);
}

}  // namespace game
