/*
 * Builds the store addresses from StoreLinks and hands addresses to the platform. The three
 * address builders share withQuery, which adds one encoded query value. The two platform calls
 * look the service up each time and answer false or an empty string without it.
 */
#include "game/frontend/store_links.h"

#include "engine/platform/platform.h"
#include "game/checked.h"

namespace game::frontend {

void StoreLinks::describe(engine::TypeBuilder<StoreLinks>& type) {
    type.field("appPage", &StoreLinks::appPage)
        .field("developerPage", &StoreLinks::developerPage)
        .field("developerId", &StoreLinks::developerId)
        .field("promotedGameId", &StoreLinks::promotedGameId)
        .field("privacyPolicy", &StoreLinks::privacyPolicy);
}

// Encodes only VALUE, so BASE and KEY must already be valid in an address. Base "p?x=1", key "id"
// and value "a b" give "p?x=1&id=a%20b"; a base without a question mark gets one instead of the
// ampersand.
std::string withQuery(std::string_view base, std::string_view key, std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out(base);
    out += base.find('?') == std::string_view::npos ? '?' : '&';
    out += key;
    out += '=';
    // The unsigned type keeps bytes from 0x80 up positive, so the shift below gives an index from
    // 0 to 15. The byte 0xC3 becomes "%C3".
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string appPageUrl(const StoreLinks& links, std::string_view appId) {
    return withQuery(links.appPage, "id", appId);
}

std::string developerPageUrl(const StoreLinks& links) {
    return withQuery(links.developerPage, "id", links.developerId);
}

std::string promotedGameUrl(const StoreLinks& links) {
    return withQuery(links.appPage, "id", links.promotedGameId);
}

bool openAddress(const engine::Behaviour& caller, const std::string& url) {
    auto* platform = checked::serviceFor<engine::Platform>(caller, "Platform", "opening " + url);
    return platform && platform->openUrl(url);
}

std::string applicationIdentifier(const engine::Behaviour& caller) {
    auto* platform = checked::serviceFor<engine::Platform>(caller, "Platform", "reading the application identifier");
    return platform ? platform->applicationIdentifier() : std::string();
}

}  // namespace game::frontend
