// LinkScript — the one process-wide store-link behaviour: rate this app, more games by the maker. It remembers
// that the player went to rate, so the level's rate-us dialogue stops asking.
#pragma once
#include "engine/scene/behaviour.h"
#include "game/frontend/store_links.h"

namespace game {

class LinkScript : public engine::Behaviour {
public:
    /// The first live LinkScript; a later one removes itself.
    static engine::Ref<LinkScript> instance;

    // Scene data
    frontend::StoreLinks links;

    /// Opens this app's store page and records that the player went to rate.
    void Rate_Us();
    /// Opens the maker's developer page.
    void MoreGames();

    static void describe(engine::TypeBuilder<LinkScript>& type);

private:
    void onStart() override;
};

}  // namespace game
