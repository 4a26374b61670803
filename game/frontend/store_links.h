// The addresses the front end opens: the store's page of this app, the maker's developer page, a promoted game
// and the privacy policy. They are settings with harmless defaults, so a scene can point them elsewhere, and they
// only ever reach the device through the platform's URL opener (http and https only; never opened in tests).
#pragma once
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace game::frontend {

struct StoreLinks {
    std::string appPage = "https://store.example.com/apps/details";          // takes the app id as query key id
    std::string developerPage = "https://store.example.com/apps/developer";  // takes the developer id as id
    std::string developerId = "Brindlecove";
    std::string promotedGameId = "com.brindlecove.harbourwatch";  // shown through the app-page address
    std::string privacyPolicy = "https://brindlecove.example.com/privacy";

    static void describe(engine::TypeBuilder<StoreLinks>& type);
};

/// BASE with KEY=VALUE added to its query, VALUE percent-encoded.
std::string withQuery(std::string_view base, std::string_view key, std::string_view value);
/// The store page of the application APP_ID.
std::string appPageUrl(const StoreLinks& links, std::string_view appId);
/// The maker's developer page.
std::string developerPageUrl(const StoreLinks& links);
/// The store page of the promoted game.
std::string promotedGameUrl(const StoreLinks& links);

/// Hands URL to the platform's opener for CALLER; false when there is no platform or the opener refused it.
bool openAddress(const engine::Behaviour& caller, const std::string& url);
/// The platform's application identifier, or an empty text (logged) when CALLER finds no platform.
std::string applicationIdentifier(const engine::Behaviour& caller);

}  // namespace game::frontend
