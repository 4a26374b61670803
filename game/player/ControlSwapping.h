// ControlSwapping — lets the player choose between the two on-screen control layouts; the choice is kept in the
// store ("control") and applied again the next time.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/button.h"

namespace game {

class ControlSwapping : public engine::Behaviour {
public:
    // Scene data
    int32_t values = 0;                                      // the layout stored on first use
    std::vector<engine::Ref<engine::Button>> click;          // per layout, the button that selects it
    std::vector<engine::Ref<engine::SceneObject>> controls;  // the layouts: 0 first, 1 second

    /// Switches to layout NUM and stores it (the layout buttons).
    void SwappingControls(int32_t num);

    static void describe(engine::TypeBuilder<ControlSwapping>& type);

private:
    void onEnable() override;
    engine::Routine applyStoredLayout();
    void showLayout(int32_t layout);
    void showButton(int32_t index, bool on);

    int32_t value = 0;  // the current layout number
};

}  // namespace game
