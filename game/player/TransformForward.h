// TransformForward — a small straight-flying rocket: it leaves its parent when made, flies along its forward axis
// and blows up on touching anything outside layer 16.
#pragma once
#include <cstdint>

#include "engine/scene/behaviour.h"

namespace game {

class TransformForward : public engine::Behaviour {
public:
    // Scene data
    float speed = 0.f;  // step factor
    engine::Ref<engine::SceneObject> explosion;
    int32_t layerMask = 0;

    static void describe(engine::TypeBuilder<TransformForward>& type);

private:
    void onCreate() override;
    void onFrame() override;
    void onContact(const engine::Contact& contact) override;
};

}  // namespace game
