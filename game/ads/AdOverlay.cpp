/*
 * Shows a panel over the game while an advert plays. On every frame onFrame() asks playing() which
 * network is showing, switches the panel to match, and rewrites the title and countdown only when
 * they differ from what it remembers writing. Close() finds the show through the same lookup and
 * ends it if it may be closed.
 */
#include "game/ads/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/sdk/ad_network_a.h"
#include "engine/sdk/ad_network_b.h"
#include "engine/ui/text.h"
#include "game/checked.h"

namespace game {

engine::Ref<AdOverlay> AdOverlay::instance;

void AdOverlay::describe(engine::TypeBuilder<AdOverlay>& type) {
    type.field("panel", &AdOverlay::panel)
        .field("title", &AdOverlay::title)
        .field("countdown", &AdOverlay::countdown)
        .field("closeButton", &AdOverlay::closeButton)
        .method("Close", &AdOverlay::Close);
}

void AdOverlay::onCreate() {
    // One overlay is enough: a later scene's copy stays dark.
    if (instance && instance.get() != this) {
        setEnabled(false);
        if (engine::SceneObject* p = panel.get()) p->setActive(false);
        return;
    }
    instance = this;
}

// Network B is asked first, so it would win if both reported a show. Null means that no advert is
// on.
engine::AdNetwork* AdOverlay::playing() const {
    if (auto* b = engine().service<engine::AdNetworkB>(); b && b->showing()) return b;
    if (auto* a = engine().service<engine::AdNetworkA>(); a && a->showing()) return a;
    return nullptr;
}

void AdOverlay::Close() {
    // While the countdown still runs, a show whose viewerCloses() is true ignores the call; one
    // where it is false can be ended at any moment.
    if (engine::AdNetwork* n = playing(); n && (n->waitingToClose() || !n->viewerCloses())) n->closeNow();
}

void AdOverlay::onFrame() {
    engine::AdNetwork* n = playing();
    engine::SceneObject* p = panel.get();
    if (!p) {
        checked::reportMissing(*this, "panel", "the advert overlay");
        return;
    }
    if (p->activeSelf() != (n != nullptr)) p->setActive(n != nullptr);
    if (!n) {
        // Forgetting the last show makes the next one write both labels afresh, even if it comes
        // from the same network with the same number of seconds left; a count of -1 matches no
        // real countdown.
        shownSeconds_ = -1;
        titledFor_ = nullptr;
        return;
    }
    const bool rewarded = n->shownKind() == engine::AdKind::Rewarded;
    const bool waiting = n->waitingToClose();
    // Rounded up, so 4.2 s left reads as 5 and 0 is not reached while time remains.
    const auto seconds = static_cast<int32_t>(std::ceil(n->remainingSeconds()));
    // The title belongs to the show: written when one starts, not with every second of the countdown.
    if (n != titledFor_ || rewarded != titledRewarded_) {
        titledFor_ = n;
        titledRewarded_ = rewarded;
        titleText_.assign(rewarded ? "Rewarded video" : "Advert");
        titleText_.append(" from ").append(n->name());
        checked::setLabel(title, titleText_, *this);
    }
    // The waiting state is compared as well as the seconds, because the wording has to change when
    // the show becomes closable even if the number stays the same.
    if (seconds != shownSeconds_ || waiting != wasWaiting_) {
        shownSeconds_ = seconds;
        wasWaiting_ = waiting;
        std::string line;
        if (waiting && !n->showCompletes())
            line = rewarded ? "Skipped: there is no reward this time." : "You can close it now.";
        else if (waiting)
            line = rewarded ? "Watched to the end. Close it to collect your reward." : "You can close it now.";
        else
            line = std::string(rewarded ? "Reward in " : "Close in ") + std::to_string(seconds) + " s";
        checked::setLabel(countdown, line, *this);
    }
    if (engine::SceneObject* close = closeButton.get(); close && close->activeSelf() != waiting)
        close->setActive(waiting);
}

}  // namespace game
