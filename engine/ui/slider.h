// A slider: a value inside a range, optionally whole numbers only, that calls its bindings when it changes.
// It shows its value by re-anchoring two objects of its own along its direction: the fill, stretched from the
// start to the value, and the handle, placed at the value.
#pragma once
#include "engine/scene/behaviour.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_call.h"

namespace engine {

/// Where the value grows from and to.
enum class SliderDirection : int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Behaviour {
public:
    // Scene data
    bool interactable = true;            // the pointer may drag it (code may always set it)
    std::vector<UiCall> onValueChanged;  // called with the new value
    Ref<SceneObject> fillRect;           // an object with a UiRect stretched from the start to the value; may be empty
    Ref<SceneObject> handleRect;         // an object with a UiRect placed at the value; may be empty
    SliderDirection direction = SliderDirection::LeftToRight;

    /// The value, always inside the range (and whole when asked), whatever was written into the data.
    float value() const;
    /// Sets the value, limited to the range and rounded when whole numbers are asked; a change calls the bindings.
    void setValue(float value);
    /// The same without calling the bindings.
    void setValueWithoutNotify(float value);
    /// The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;

    /// The lower end of the range.
    float minValue() const { return minValue_; }
    /// The upper end of the range.
    float maxValue() const { return maxValue_; }
    /// True when the value is kept to whole numbers.
    bool wholeNumbers() const { return wholeNumbers_; }
    /// Sets the lower end; a value that no longer fits is moved and the bindings are called.
    void setMinValue(float v);
    /// Sets the upper end; a value that no longer fits is moved and the bindings are called.
    void setMaxValue(float v);
    /// Keeps the value to whole numbers or not; a value that changes by it calls the bindings.
    void setWholeNumbers(bool on);

    /// Re-anchors the fill and the handle to the value (the drawing calls it each frame, as data may change).
    void updateVisuals();
    /// The value a pointer at P (layout units) asks for, inside AREA (the slider's rectangle).
    float valueAt(Vec2 p, Rect area) const;
    /// True when the value runs along y.
    bool vertical() const {
        return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    }

    static void describe(TypeBuilder<Slider>& type);

private:
    void onCreate() override;
    float fit(float v) const;
    void change(float next, float before, bool notify);

    float minValue_ = 0.f;
    float maxValue_ = 1.f;
    bool wholeNumbers_ = false;
    float value_ = 0.f;
    bool notifying_ = false;
};

}  // namespace engine
