// Reload — the reload bar: an image that drains in fixed steps and then hides its own object. Showing it again
// starts it over from full.
#pragma once
#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"

namespace game {

class Reload : public engine::Behaviour {
public:
    // Scene data
    float waitTime = 0.f;  // seconds between two drain steps
    float value = 0.f;     // fill taken off per step

    /// Starts the next drain step.
    void StartRoloading();

    static void describe(engine::TypeBuilder<Reload>& type);

private:
    void onEnable() override;
    engine::Routine drain();

    engine::Ref<engine::Image> image;
};

}  // namespace game
