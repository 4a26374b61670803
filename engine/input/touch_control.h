// An on-screen control of a touch layout, placed by its UiRect: while a finger holds it, it holds a virtual button
// of the input layer by name ("Fire1", "Aim"); as a look pad, it turns a finger's drag into look deltas on two axes.
// The front end that reads fingers drives it; for the game it is scene data that says what each control is.
#pragma once
#include <string>

#include "engine/scene/behaviour.h"

namespace engine {

class TouchControl : public Behaviour {
public:
    // Scene data
    std::string button;          // the virtual button held while pressed; empty for a look pad
    std::string horizontalAxis;  // a look pad's axes ("Mouse X", "Mouse Y"); empty for a button
    std::string verticalAxis;
    float sensitivity = 0.1f;  // look-axis units per pixel dragged

    /// True when this control is a look pad rather than a button.
    bool isLookPad() const { return button.empty() && !(horizontalAxis.empty() && verticalAxis.empty()); }

    static void describe(TypeBuilder<TouchControl>& type);
};

}  // namespace engine
