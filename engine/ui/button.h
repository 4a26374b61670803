// A button: when clicked (by the desktop's pointer, a key or a scenario's press) it calls its bindings.
#pragma once
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/ui/ui_call.h"

namespace engine {

class Button : public Behaviour {
public:
    // Scene data
    bool interactable = true;
    std::vector<UiCall> onClick;
    std::string shortcut;  // a key ("Escape", "Return") that clicks it while it is the topmost one reachable

    /// Calls the click bindings; does nothing when not interactable or not active and enabled. True when it clicked.
    bool click();

    static void describe(TypeBuilder<Button>& type);
};

}  // namespace engine
