// destroyer — on a formation root: each destroyed member reports once, and after totalObjects reports the whole
// formation is removed 3 s later.
#pragma once
#include <cstdint>

#include "engine/scene/behaviour.h"

namespace game {

class destroyer : public engine::Behaviour {
public:
    // Scene data
    int32_t counter = 0;  // reports received
    int32_t totalObjects = 0;

    /// One member was destroyed.
    void counterCalculate();

    static void describe(engine::TypeBuilder<destroyer>& type);

private:
    void onStart() override;
};

}  // namespace game
