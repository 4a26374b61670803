/*
 * Draws a random noise coordinate once, then samples the noise along time every frame and maps the
 * sample to an intensity.
 */
#include "game/environment/Lightflicker.h"

#include "engine/math/noise.h"
#include "engine/math/random.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void Lightflicker::describe(engine::TypeBuilder<Lightflicker>& type) {
    type.field("minFlickerIntensity", &Lightflicker::minFlickerIntensity)
        .field("maxFlickerIntensity", &Lightflicker::maxFlickerIntensity)
        .field("randomintensity", &Lightflicker::randomintensity);
}

void Lightflicker::onStart() {
    randomintensity = engine::random().range(0.f, 6.f);
}

void Lightflicker::onFrame() {
    const float n = engine::perlinNoise(randomintensity, static_cast<float>(time().time()));
    // Fetched anew each frame, so the handle follows a light that is added or removed.
    mylight = getComponent<engine::Light>();
    if (!mylight) {
        checked::reportLacking(*this, "Light");
        return;
    }
    // With the default limits, a noise value of 0.25 gives 0.5 + 0.25 * 2 = 1.0.
    mylight->intensity = engine::lerp(minFlickerIntensity, maxFlickerIntensity, n);
}

}  // namespace game
