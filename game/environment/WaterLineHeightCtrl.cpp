/*
 * Writes the object's world height into the float _SurfaceHeight of material slot 1 every frame,
 * and quietly leaves a renderer with fewer than two materials alone.
 */
#include "game/environment/WaterLineHeightCtrl.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void WaterLineHeightCtrl::describe(engine::TypeBuilder<WaterLineHeightCtrl>&) {}

void WaterLineHeightCtrl::onFrame() {
    engine::MeshRenderer* renderer = getComponent<engine::MeshRenderer>();
    if (!renderer) {
        checked::reportLacking(*this, "MeshRenderer");
        return;
    }
    if (renderer->materialCount() < 2) return;  // no water-line slot: nothing to follow
    // The slot exists here but can still hold a null material.
    if (engine::MaterialPtr line = renderer->material(1)) line->setFloat("_SurfaceHeight", transform().position().y);
}

}  // namespace game
