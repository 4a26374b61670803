// FollowRocket — trails a rocket: looks at it and closes on it every physics step, drifting aside as it goes.
#pragma once
#include "engine/scene/behaviour.h"

namespace game {

class FollowRocket : public engine::Behaviour {
public:
    // Scene data
    engine::Ref<engine::SceneObject> Rocket;  // what to follow

    static void describe(engine::TypeBuilder<FollowRocket>& type);

private:
    void onStart() override;
    void onPhysicsStep() override;
};

}  // namespace game
