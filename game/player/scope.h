// scope — a part of the scope display that hides its children when the flag list says so.
#pragma once
#include <vector>

#include "engine/scene/behaviour.h"

namespace game {

class scope : public engine::Behaviour {
public:
    // Scene data
    std::vector<bool> levelActiveScope;  // one per launcher, at least five

    static void describe(engine::TypeBuilder<scope>& type);

private:
    void onEnable() override;
};

}  // namespace game
