// The common part of every drawn user-interface element (Text, Image, RawImage): a tint and a cross-fadable
// alpha. Not registered itself; each element registers its colour field.
#pragma once
#include "engine/math/color.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Graphic : public Behaviour {
public:
    // Scene data
    Color color = Color::white();
    bool raycastTarget = true;  // takes the pointer (blocking what lies below); text never does

    /// Moves the drawn alpha linearly from its current value to ALPHA (limited to 0..1) over DURATION seconds of
    /// unscaled time when IGNORETIMESCALE, else of scaled time; a DURATION of 0 or less sets it at once.
    void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    /// The cross-faded alpha now (1 until a fade is started).
    float currentAlpha() const;
    /// True while a cross-fade has not yet reached its alpha.
    bool isFading() const;
    /// The colour to draw with: the tint with its alpha multiplied by the cross-faded alpha.
    Color drawnColor() const;

protected:
    Graphic() = default;

private:
    double clockNow() const;
    float progress() const;

    float fadeFrom_ = 1.f;
    float fadeTo_ = 1.f;
    float fadeDuration_ = 0.f;
    double fadeStart_ = 0.0;
    bool fadeUnscaled_ = false;
};

}  // namespace engine
