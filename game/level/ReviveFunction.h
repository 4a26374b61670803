// ReviveFunction — the revive offer's buttons appear only when ad network B has a rewarded video ready.
#pragma once
#include <vector>

#include "engine/scene/behaviour.h"

namespace game {

class ReviveFunction : public engine::Behaviour {
public:
    // Scene data
    std::vector<engine::Ref<engine::SceneObject>> Revivebtn;

    /// Does nothing; a control may be bound to it.
    void Revive();

    static void describe(engine::TypeBuilder<ReviveFunction>& type);

private:
    void onStart() override;
};

}  // namespace game
