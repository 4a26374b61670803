/*
 * Every activation draws afresh and keeps no record of the last index, so the same material can
 * come up twice running.
 */
#include "game/environment/MaterialsSet.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/scene/engine.h"
#include "game/checked.h"

namespace game {

void MaterialsSet::describe(engine::TypeBuilder<MaterialsSet>& type) {
    type.field("materials", &MaterialsSet::materials).field("meshRenderer", &MaterialsSet::meshRenderer);
}

void MaterialsSet::onEnable() {
    const int32_t index = engine::random().range(0, static_cast<int32_t>(materials.size()));
    engine::log::info("{}: material index {}", checked::who(*this), index);
    // With an empty list no index has an entry, and the renderer keeps the material it had.
    const engine::MaterialAsset* chosen = checked::at(materials, index, *this);
    engine::MeshRenderer* renderer = checked::live(meshRenderer, *this);
    if (chosen && renderer) renderer->setMaterial(*chosen);
}

}  // namespace game
