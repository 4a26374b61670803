/*
 * Takes the environment's sky material once at start and writes a fade value into it every frame;
 * a sky set later is not picked up.
 */
#include "game/environment/FadeSkybox.h"

#include "engine/render/environment.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void FadeSkybox::describe(engine::TypeBuilder<FadeSkybox>& type) {
    type.field("skyBoxMat", &FadeSkybox::skyBoxMat).field("timer", &FadeSkybox::timer);
}

void FadeSkybox::onStart() {
    if (auto* env = engine().service<engine::Environment>()) sky_ = env->skyMaterial();
    skyBoxMat.name = sky_ ? sky_->name() : std::string();
    timer = 0.f;
}

void FadeSkybox::onFrame() {
    constexpr float kRate = 0.2f;  // a full fade takes 5 s
    timer += kRate * time().deltaTime();
    if (!sky_) {
        checked::reportLacking(*this, "sky material to fade");
        return;
    }
    // The timer only grows, and pingPong folds it: after 7 s it is 1.4, which gives 0.6.
    sky_->setFloat("_FadeRate", engine::pingPong(timer, 1.f));
}

}  // namespace game
