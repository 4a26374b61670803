/*
 * Registers a button's data fields and its click method by name, and runs the click bindings when
 * the button's state allows it.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::describe(TypeBuilder<Button>& type) {
    type.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("shortcut", &Button::shortcut)
        .method("click", &Button::click);
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled() || isRemoving()) return false;
    invokeUiCalls(onClick, *this, "onClick");
    // True means the click was accepted, even when onClick is empty.
    return true;
}

}  // namespace engine
