/*
 * Draws one index at start, logs it, and hands that material to the renderer if both can be
 * resolved.
 */
#include "game/environment/MaterialPass.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void MaterialPass::describe(engine::TypeBuilder<MaterialPass>& type) {
    type.field("meshRenderer", &MaterialPass::meshRenderer)
        .field("materials", &MaterialPass::materials)
        .field("materialToChange", &MaterialPass::materialToChange)
        .field("index", &MaterialPass::index);
}

void MaterialPass::onStart() {
    index = engine::random().range(0, static_cast<int32_t>(materials.size()));
    engine::log::info("{}: material index {}", checked::who(*this), index);
    // An empty list has no entry for any index, so the renderer then keeps its material. Both
    // lookups run before the test, so one fault does not hide the other.
    const engine::MaterialAsset* chosen = checked::at(materials, index, *this);
    engine::MeshRenderer* renderer = checked::live(meshRenderer, *this);
    if (chosen && renderer) renderer->setMaterial(*chosen);
}

}  // namespace game
