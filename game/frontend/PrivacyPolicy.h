// PrivacyPolicy — the consent screen, the first scene of the build: records the player's consent once, hands it
// to ad network B and goes on to the main menu.
#pragma once
#include <string>

#include "engine/scene/behaviour.h"
#include "game/frontend/store_links.h"

namespace game {

class PrivacyPolicy : public engine::Behaviour {
public:
    // Scene data
    frontend::StoreLinks links;  // privacyPolicy is opened when a control passes no address

    /// Opens the privacy-policy page PRIVACYLINK (the control's address; empty: the one in links).
    void PrivacyPolicySite(std::string privacylink);
    /// Records consent, passes it to ad network B and goes on to the main menu.
    void Accept();

    static void describe(engine::TypeBuilder<PrivacyPolicy>& type);

private:
    void onCreate() override;
};

}  // namespace game
