// Water4Line — copies a water tile's waves and surface height onto one material slot of this object's renderer,
// so a water-line material cuts through the object along the same waves as the water.
#pragma once
#include <cstdint>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour.h"

namespace game {

class Water4Line : public engine::Behaviour {
public:
    // Scene data
    engine::Ref<engine::MeshRenderer> water4Tile;  // the water tile whose material supplies the waves
    int32_t materialId = 0;                        // the slot of this object's renderer that receives them
    bool update = false;                           // copy every frame, not only at start

    /// One copy of the surface height and the six wave vectors.
    void updateParam();

    static void describe(engine::TypeBuilder<Water4Line>& type);

private:
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
