/*
 * Opens the store pages for whoever reaches it through the static instance. The first behaviour to
 * start claims that reference and keeps its object across scene loads, so callers in later scenes
 * find the same one.
 */
#include "game/frontend/LinkScript.h"

#include "engine/platform/progress.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

engine::Ref<LinkScript> LinkScript::instance;

void LinkScript::describe(engine::TypeBuilder<LinkScript>& type) {
    type.field("links", &LinkScript::links)
        .method("Rate_Us", &LinkScript::Rate_Us)
        .method("MoreGames", &LinkScript::MoreGames);
}

// Only the behaviour goes: its object may carry other things the later scene wants.
void LinkScript::onStart() {
    if (instance && instance.get() != this) {
        engine().destroy(*this);
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(object());
}

void LinkScript::Rate_Us() {
    frontend::openAddress(*this, frontend::appPageUrl(links, frontend::applicationIdentifier(*this)));
    // Writes only over 0, so another value already stored under "rateus" is kept.
    if (engine::progress().get("rateus") == 0) engine::progress().set("rateus", 1);
}

void LinkScript::MoreGames() {
    frontend::openAddress(*this, frontend::developerPageUrl(links));
}

}  // namespace game
