/*
 * Gives the type description the button name, both axis names and the drag sensitivity under their
 * member names.
 */
#include "engine/input/touch_control.h"

namespace engine {

void TouchControl::describe(TypeBuilder<TouchControl>& type) {
    type.field("button", &TouchControl::button)
        .field("horizontalAxis", &TouchControl::horizontalAxis)
        .field("verticalAxis", &TouchControl::verticalAxis)
        .field("sensitivity", &TouchControl::sensitivity);
}

}  // namespace engine
