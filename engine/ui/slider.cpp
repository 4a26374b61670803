/*
 * Keeps a slider's value within its range, shows it through the anchors of the fill and handle,
 * and tells the bindings about changes. Every setter works out the fitted value and passes it to
 * change(), which stores it, updates the visuals and then notifies. valueAt() only translates a
 * pointer position; it sets nothing.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void Slider::describe(TypeBuilder<Slider>& type) {
    type.field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("wholeNumbers", &Slider::wholeNumbers_)
        .field("value", &Slider::value_)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .method("setValue", &Slider::setValue);
}

// A range given upside down still bounds the value.
float Slider::fit(float v) const {
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    // NaN is caught first because clamping can't order it; bad data then reads as the lower bound.
    v = std::isnan(v) ? lo : clamp(v, lo, hi);
    return wholeNumbers_ ? roundHalfEven(v) : v;
}

float Slider::value() const {
    return fit(value_);
}

// Works for an upside-down range too: from 10 to 0, value 7 gives (7 - 10) / (0 - 10) = 0.3. Equal
// ends would divide by zero.
float Slider::normalizedValue() const {
    return minValue_ == maxValue_ ? 0.f : (value() - minValue_) / (maxValue_ - minValue_);
}

// BEFORE comes from the caller, because once a range end has changed value() can no longer tell
// what the value was.
void Slider::change(float next, float before, bool notify) {
    // Stored and drawn even when nothing changed, since a new range moves the handle although the
    // value stays.
    value_ = next;
    updateVisuals();
    if (!notify || next == before) return;
    // A binding that sets this slider again must not call itself without end: that change is kept, not re-announced.
    if (notifying_) return;
    notifying_ = true;
    invokeUiCalls(onValueChanged, *this, "onValueChanged", next);
    notifying_ = false;
}

void Slider::setValue(float v) {
    if (std::isnan(v)) {
        log::error("{}: slider value is not a number; ignored", debugName());
        return;
    }
    change(fit(v), value(), true);
}

void Slider::setValueWithoutNotify(float v) {
    if (std::isnan(v)) {
        log::error("{}: slider value is not a number; ignored", debugName());
        return;
    }
    change(fit(v), value(), false);
}

void Slider::setMinValue(float v) {
    if (std::isnan(v)) {
        log::error("{}: slider minValue is not a number; ignored", debugName());
        return;
    }
    // Read before the end moves. With range 0 to 1 and value 0.2, a new minimum of 0.5 gives 0.5
    // and the bindings hear of it; reading afterwards would show no change.
    const float before = value();
    minValue_ = v;
    change(fit(before), before, true);
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v)) {
        log::error("{}: slider maxValue is not a number; ignored", debugName());
        return;
    }
    const float before = value();
    maxValue_ = v;
    change(fit(before), before, true);
}

void Slider::setWholeNumbers(bool on) {
    const float before = value();
    wholeNumbers_ = on;
    change(fit(before), before, true);
}

// Replaces a stored value outside the range with the fitted one, without calling the bindings.
void Slider::onCreate() {
    value_ = value();
    updateVisuals();
}

void Slider::updateVisuals() {
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical() ? 1 : 0;
    const float t = normalizedValue();
    // Writes the sliding axis only, so the anchors across it keep what the scene gave them.
    auto along = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (SceneObject* fill = fillRect.get()) {
        if (auto* r = fill->getComponent<UiRect>()) {
            // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
            along(r->anchorMin, reversed ? 1.f - t : 0.f);
            along(r->anchorMax, reversed ? 1.f : t);
        }
    }
    if (SceneObject* handle = handleRect.get()) {
        if (auto* r = handle->getComponent<UiRect>()) {
            along(r->anchorMin, reversed ? 1.f - t : t);
            along(r->anchorMax, reversed ? 1.f - t : t);
        }
    }
}

// The result isn't rounded; setValue() does that. For x 150 in an area starting at 100 and 200
// wide, t is 0.25, or 0.75 from right to left, which in a range of 0 to 10 asks for 7.5.
float Slider::valueAt(Vec2 p, Rect area) const {
    const bool v = vertical();
    const float length = v ? area.height : area.width;
    // An area without length has no positions to tell apart, so the value stays.
    if (length <= 0.f) return value();
    float t = clamp01(v ? (p.y - area.y) / length : (p.x - area.x) / length);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.f - t;
    return minValue_ + t * (maxValue_ - minValue_);
}

}  // namespace engine
