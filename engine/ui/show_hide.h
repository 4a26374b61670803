// Shows some objects and hides others when called: what a button between two panels needs ("back to the chapters").
#pragma once
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

class ShowHide : public Behaviour {
public:
    // Scene data
    std::vector<Ref<SceneObject>> show;
    std::vector<Ref<SceneObject>> hide;

    /// Hides every object of `hide`, then shows every object of `show`; an entry that is gone is logged.
    void Apply();

    static void describe(TypeBuilder<ShowHide>& type);
};

}  // namespace engine
