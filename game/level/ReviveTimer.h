// ReviveTimer — the revive offer's five-second countdown: a draining ring and the whole seconds left, then the
// offer (this object's parent) closes.
#pragma once
#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class ReviveTimer : public engine::Behaviour {
public:
    // Scene data
    engine::Ref<engine::Image> ReviveImg;  // the ring; its starting fill comes with the scene
    engine::Ref<engine::Text> Timer;
    float time = 5.f;  // seconds left; not reset when the offer shows again

    static void describe(engine::TypeBuilder<ReviveTimer>& type);

private:
    void onFrame() override;
};

}  // namespace game
