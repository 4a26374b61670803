/*
 * Registers an image's fields by name and keeps the fill amount usable whether it comes from data
 * or from the setter.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"

namespace engine {

// The color and raycastTarget members are inherited, so their member pointers belong to Graphic;
// those two calls name the field type explicitly.
void Image::describe(TypeBuilder<Image>& type) {
    type.field("sprite", &Image::sprite)
        .field<Color>("color", &Image::color)
        .field<bool>("raycastTarget", &Image::raycastTarget)
        .field("imageType", &Image::imageType)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("fillAmount", &Image::fillAmount_)
        .method("setFillAmount", &Image::setFillAmount);
}

// Data is written straight into the field (files, copies, scenarios), so the reader limits it too.
float Image::fillAmount() const {
    // NaN reads as 0, 1.7 as 1 and -0.2 as 0.
    return std::isnan(fillAmount_) ? 0.f : clamp01(fillAmount_);
}

void Image::setFillAmount(float amount) {
    if (std::isnan(amount)) {
        log::error("{}: fill amount is not a number; ignored", debugName());
        return;
    }
    fillAmount_ = clamp01(amount);
}

void Image::onCreate() {
    // Stores the limited value back, so the raw field starts out in range too.
    fillAmount_ = fillAmount();
}

}  // namespace engine
