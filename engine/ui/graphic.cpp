#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace engine {

// The fade is worked out from the clock when read, not stepped each frame: no frame hook, and a fade started
// anywhere in a frame counts its time from the frame it was started in.
double Graphic::clockNow() const {
    return fadeUnscaled_ ? time().realtimeSinceStartup() : time().time();
}

float Graphic::progress() const {
    if (fadeDuration_ <= 0.f) return 1.f;
    return clamp01(static_cast<float>((clockNow() - fadeStart_) / fadeDuration_));
}

void Graphic::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    if (!std::isfinite(alpha) || std::isnan(duration)) {
        log::error("{}: cross-fade to alpha {} over {} s; ignored", debugName(), alpha, duration);
        return;
    }
    fadeFrom_ = currentAlpha();
    fadeTo_ = clamp01(alpha);
    fadeDuration_ = duration > 0.f ? duration : 0.f;
    fadeUnscaled_ = ignoreTimeScale;
    if (fadeDuration_ > 0.f) fadeStart_ = clockNow();
}

float Graphic::currentAlpha() const {
    const float t = progress();
    return t >= 1.f ? fadeTo_ : lerpUnclamped(fadeFrom_, fadeTo_, t);
}

bool Graphic::isFading() const {
    return fadeDuration_ > 0.f && progress() < 1.f;
}

Color Graphic::drawnColor() const {
    Color c = color;
    c.a *= currentAlpha();
    return c;
}

}  // namespace engine
