// The simulated adverts made visible: while either network plays an ad, a full-screen panel shows what plays and
// how long it has left; once the ad has run its time a close button appears, and closing it ends the show, so
// its callbacks (a rewarded video's 500 coins among them) arrive then. The first overlay serves every scene.
#pragma once
#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class Text;
class AdNetwork;
}  // namespace engine

namespace game {

class AdOverlay : public engine::Behaviour {
public:
    static engine::Ref<AdOverlay> instance;

    // Scene data
    engine::Ref<engine::SceneObject> panel;        // shown while an ad plays
    engine::Ref<engine::Text> title;               // what plays, from which network
    engine::Ref<engine::Text> countdown;           // the seconds left, or what closing does
    engine::Ref<engine::SceneObject> closeButton;  // shown once the ad may be closed

    /// Closes the playing ad, if it may be closed yet.
    void Close();

    static void describe(engine::TypeBuilder<AdOverlay>& type);

private:
    void onCreate() override;
    void onFrame() override;
    engine::AdNetwork* playing() const;

    int32_t shownSeconds_ = -1;  // the whole seconds the countdown shows, so its text changes only when they do
    bool wasWaiting_ = false;
    const engine::AdNetwork* titledFor_ = nullptr;  // the network of the show the title was written for
    bool titledRewarded_ = false;
    std::string titleText_;  // built in place, so a new show's title needs no new string
};

}  // namespace game
